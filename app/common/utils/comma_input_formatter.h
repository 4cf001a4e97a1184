#pragma once
// Puts thousands separators into a number while it is typed ("#,##0.##":
// "," between groups, at least one integer digit, at most two decimals).
// A text field calls it after each edit; text that is no number stays as typed.

#include "common/utils/text_editing_value.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class CommaInputFormatter : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit CommaInputFormatter(QObject *parent = nullptr);

    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue) const;

    // For views: {"text", "selectionStart", "selectionEnd"} to show after an edit.
    Q_INVOKABLE QVariantMap formatEdit(const QString &oldText, const QString &newText, int newSelectionStart,
                                       int newSelectionEnd) const;
    // Formats a TextInput or TextField in place; call it from its textEdited handler.
    Q_INVOKABLE void apply(QObject *textInput) const;
};

#pragma once
// The first row of every sheet: a grab bar on narrow windows and a chevron
// that closes the sheet, or runs the sheet's own close logic when it gives one.

#include "ff/ff_model.h"

#include <QJSValue>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DropupDismissModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DropupDismissModel(QObject *parent = nullptr) : FFModel(parent) {}

    // The chevron's catalogue icon: right-pointing beside a side sheet,
    // down-pointing over a bottom sheet.
    static QString chevronIcon(bool largeScreen);
    Q_INVOKABLE QString chevron(bool largeScreen) const { return chevronIcon(largeScreen); }

    // A tap on the chevron: `onDismissIconClick` when it is a function (and
    // nothing else), otherwise the panel of `handle` closes without a value.
    Q_INVOKABLE void dismiss(QObject *handle, const QJSValue &onDismissIconClick = QJSValue());

protected:
    // Reports the screen view (nothing leaves this client).
    void initState(QObject *) override;
};

#pragma once
// The discover screen's model: its search field's text and the focus target
// that takes the focus from the field when the page is tapped. The screen
// makes it; it lives here, below the pages, because DiscoverState keeps it
// for the loads that read the screen's search text.

#include "ff/ff_model.h"
#include "ff/text_editing_controller.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DiscoverScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextEditingController *searchTextController READ searchTextController NOTIFY searchTextControllerChanged)

public:
    explicit DiscoverScreenModel(QObject *parent = nullptr) : FFModel(parent) {}

    // None until the screen makes it, and after dispose.
    TextEditingController *searchTextController() const { return m_searchTextController; }
    // Gives the model an empty controller when it has none; returns the controller.
    TextEditingController *ensureSearchTextController();
    // The field's text trimmed; empty without a controller.
    QString trimmedSearchText() const;
    QString searchText() const;
    void setSearchText(const QString &text);

Q_SIGNALS:
    void searchTextControllerChanged();

protected:
    void initState(QObject *) override { ensureSearchTextController(); }
    void disposeState() override;

private:
    QPointer<TextEditingController> m_searchTextController;
};

#pragma once
// The header bar's model: the greeting and the search field's text. The
// header bar makes it; it lives here, below the components, because the
// application state keeps it for the screens that read the header's search.

#include "ff/ff_model.h"
#include "ff/text_editing_controller.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DesktopHeaderBarModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the header bar")
    Q_PROPERTY(QString greetingText READ greetingText NOTIFY greetingTextChanged)
    Q_PROPERTY(TextEditingController *searchTextController READ searchTextController NOTIFY searchTextControllerChanged)

public:
    explicit DesktopHeaderBarModel(QObject *parent = nullptr) : FFModel(parent) {}

    // Null until the greeting is set.
    QString greetingText() const { return m_greetingText; }
    void setGreetingText(const QString &text);
    // "Good Morning" (0-11), "Good Afternoon" (12-16), "Good Evening" (17-23).
    static QString greetingForHour(int hour);

    // None until the header makes it.
    TextEditingController *searchTextController() const { return m_searchTextController; }
    // Gives the model an empty controller when it has none; returns the controller.
    TextEditingController *ensureSearchTextController();

Q_SIGNALS:
    void greetingTextChanged();
    void searchTextControllerChanged();

protected:
    void initState(QObject *) override {}
    void disposeState() override;

private:
    QString m_greetingText;
    QPointer<TextEditingController> m_searchTextController;
};

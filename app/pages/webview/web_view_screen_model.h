#pragma once
// The model of the web view screen: whether the user is signed in, read once
// after the page's first frame (the page scaffold keeps it for the bottom
// navigation bar).

#include "ff/ff_model.h"

#include <QtQml/qqmlregistration.h>

class WebViewScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    // The key of the page's scaffold, one per screen.
    Q_PROPERTY(QString scaffoldKey READ scaffoldKey CONSTANT)

public:
    explicit WebViewScreenModel(QObject *parent = nullptr);

    bool isLoggedIn() const { return m_isLoggedIn; }
    QString scaffoldKey() const { return m_scaffoldKey; }

Q_SIGNALS:
    void isLoggedInChanged();

protected:
    void initState(QObject *context) override;

private:
    void readLoginState();

    bool m_isLoggedIn = false;
    QString m_scaffoldKey;
};

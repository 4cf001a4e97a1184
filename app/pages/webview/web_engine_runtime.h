#pragma once
// The web engine's version, for callers outside the module
// (WebViewModule::runtimeVersion makes one of these).

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class WebEngineRuntime : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Chromium's version; empty when the engine has none to tell.
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    using QObject::QObject;
    QString version() const;
};

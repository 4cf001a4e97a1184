#pragma once
// The two screens that place the library page (the library branch of the
// shell and another profile's library). Whenever the router reports a change
// while the screen's own path is the current location, the page is dropped
// for one frame and made again, so that it sets itself up anew each time the
// user comes back to it or opens it again.

#include "ff/ff_model.h"

#include <QMetaObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class LibraryScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The screen's own path: "/BottomNavLibraryScreen" or "/ProfileLibraryScreen".
    Q_PROPERTY(QString ownPath READ ownPath WRITE setOwnPath NOTIFY ownPathChanged)
    // While true the screen shows nothing.
    Q_PROPERTY(bool isRebuildingContent READ isRebuildingContent NOTIFY isRebuildingContentChanged)

public:
    explicit LibraryScreenModel(QObject *parent = nullptr) : FFModel(parent) {}

    QString ownPath() const { return m_ownPath; }
    void setOwnPath(const QString &path);
    bool isRebuildingContent() const { return m_rebuilding; }

Q_SIGNALS:
    void ownPathChanged();
    void isRebuildingContentChanged();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    void watchRouteChange();

    QString m_ownPath;
    bool m_rebuilding = false;
    QMetaObject::Connection m_routerConnection;
};

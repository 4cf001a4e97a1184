#pragma once
// What the drop page hands to its header components: the refresh of the
// whole page. The page fills the function; the components only call it.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class DropPageHandle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the drop page")

public:
    using Refresh = std::function<void()>;

    explicit DropPageHandle(QObject *parent = nullptr) : QObject(parent) {}

    void setRefresh(Refresh refresh) { m_refresh = std::move(refresh); }

    // Loads the drop, its access status and its tiers again, without spinners.
    Q_INVOKABLE void refreshDrop()
    {
        if (m_refresh)
            m_refresh();
    }

private:
    Refresh m_refresh;
};

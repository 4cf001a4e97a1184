#pragma once
// What the drop page hands to its header components: the refresh of the
// whole page and the check of a private drop's access password. The page
// fills the two functions; the components only call them.

#include <QCoroQmlTask>
#include <QCoroTask>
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
    using PasswordCheck = std::function<QCoro::Task<bool>(QString)>;

    explicit DropPageHandle(QObject *parent = nullptr) : QObject(parent) {}

    void setRefresh(Refresh refresh) { m_refresh = std::move(refresh); }
    void setPasswordCheck(PasswordCheck check) { m_passwordCheck = std::move(check); }

    // Loads the drop, its access status and its tiers again, without spinners.
    Q_INVOKABLE void refreshDrop()
    {
        if (m_refresh)
            m_refresh();
    }
    // True when the platform opened the drop with `password` (it is then saved).
    QCoro::Task<bool> submitAccessPassword(QString password);

private:
    Refresh m_refresh;
    PasswordCheck m_passwordCheck;
};

#pragma once
// The drop header: the details block (started state and the 10 s refresh
// while the drop is being minted), the countdown to the start and then the
// end of the sale window (one refresh when it ends), the start-notice
// sign-up and the private access password sheet.

#include "common/models/drop_values.h"
#include "common/utils/sheet_presenter.h"
#include "components/nfts/view_drop/drop_page_handle.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace DropDates {
// A drop's UTC date as local time.
std::optional<QDateTime> local(const std::optional<QDateTime> &utc);
// "MMM dd yyyy HH:mm:ss" in local time; "" for none.
QString display(const std::optional<QDateTime> &local);
} // namespace DropDates

class DropDetailsModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Drop drop READ drop WRITE setDrop NOTIFY dropChanged)
    Q_PROPERTY(DropPageHandle *handle READ handle WRITE setHandle NOTIFY handleChanged)
    Q_PROPERTY(bool started READ started NOTIFY dropChanged)
    Q_PROPERTY(bool mintProcessed READ mintProcessed NOTIFY dropChanged)
    Q_PROPERTY(QString defaultImage READ defaultImage NOTIFY dropChanged)
    Q_PROPERTY(QString description READ description NOTIFY dropChanged)
    Q_PROPERTY(bool showNotification READ showNotification NOTIFY dropChanged)
    Q_PROPERTY(bool refreshTimerActive READ refreshTimerActive NOTIFY timerChanged)

public:
    static constexpr int kMintRefreshMs = 10000;

    explicit DropDetailsModel(QObject *parent = nullptr);

    Drop drop() const { return m_drop; }
    void setDrop(const Drop &drop);
    DropPageHandle *handle() const { return m_handle; }
    void setHandle(DropPageHandle *handle);

    bool started() const { return m_started; }
    bool mintProcessed() const { return m_drop.mintProcessed; }
    // "default_image" when it is not blank.
    QString defaultImage() const;
    QString description() const { return m_drop.description; }
    bool showNotification() const { return m_drop.isPrivate.value_or(false) && !m_started; }
    bool refreshTimerActive() const { return m_timer.isActive(); }

Q_SIGNALS:
    void dropChanged();
    void handleChanged();
    void timerChanged();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    void checkDropStatus();
    void tick();

    Drop m_drop;
    QPointer<DropPageHandle> m_handle;
    bool m_started = false;
    QTimer m_timer;
};

class DropTimeLeftModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Drop drop READ drop WRITE setDrop NOTIFY dropChanged)
    Q_PROPERTY(DropPageHandle *handle READ handle WRITE setHandle NOTIFY dropChanged)
    Q_PROPERTY(QString days READ days NOTIFY countdownChanged)
    Q_PROPERTY(QString hours READ hours NOTIFY countdownChanged)
    Q_PROPERTY(QString minutes READ minutes NOTIFY countdownChanged)
    Q_PROPERTY(QString seconds READ seconds NOTIFY countdownChanged)
    Q_PROPERTY(bool hasStarted READ hasStarted NOTIFY countdownChanged)
    Q_PROPERTY(bool countdownOver READ countdownOver NOTIFY countdownChanged)
    Q_PROPERTY(bool hasEnded READ hasEnded NOTIFY countdownChanged)
    Q_PROPERTY(bool hasActiveSales READ hasActiveSales NOTIFY countdownChanged)
    Q_PROPERTY(QStringList headings READ headings NOTIFY countdownChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY countdownChanged)
    Q_PROPERTY(bool badgeGreen READ badgeGreen NOTIFY countdownChanged)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY countdownChanged)
    Q_PROPERTY(QString endLabel READ endLabel NOTIFY countdownChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY countdownChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY countdownChanged)

public:
    static constexpr int kTickMs = 1000;

    explicit DropTimeLeftModel(QObject *parent = nullptr);

    Drop drop() const { return m_drop; }
    void setDrop(const Drop &drop);
    DropPageHandle *handle() const { return m_handle; }
    void setHandle(DropPageHandle *handle);

    QString days() const { return m_days; }
    QString hours() const { return m_hours; }
    QString minutes() const { return m_minutes; }
    QString seconds() const { return m_seconds; }
    bool hasStarted() const { return m_hasStarted; }
    bool countdownOver() const { return m_countdownOver; }
    bool hasEnded() const { return m_hasEnded; }
    bool hasActiveSales() const { return m_hasActiveSales; }
    // The header row's texts before its badge, left to right.
    QStringList headings() const;
    QString badgeText() const;
    bool badgeGreen() const { return !(m_hasEnded && !m_hasActiveSales); }
    QString startLabel() const { return m_hasStarted ? QStringLiteral("Started") : QStringLiteral("Starts"); }
    QString endLabel() const { return m_hasEnded ? QStringLiteral("Ended") : QStringLiteral("Ends"); }
    QString startText() const { return DropDates::display(m_start); }
    QString endText() const { return DropDates::display(m_end); }

    // One step of the countdown at `now` (local time).
    void updateCountdown(const QDateTime &now);
    bool timerActive() const { return m_timer.isActive(); }

Q_SIGNALS:
    void dropChanged();
    void countdownChanged();

protected:
    void initState(QObject *context) override;
    void disposeState() override { m_timer.stop(); }

private:
    void readDates();

    Drop m_drop;
    QPointer<DropPageHandle> m_handle;
    bool m_datesRead = false;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    QString m_days = QStringLiteral("0");
    QString m_hours = QStringLiteral("0");
    QString m_minutes = QStringLiteral("0");
    QString m_seconds = QStringLiteral("0");
    bool m_hasStarted = false;
    bool m_countdownOver = false;
    bool m_hasEnded = false;
    bool m_hasActiveSales = false;
    QTimer m_timer;
};

class DropNotificationModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit DropNotificationModel(QObject *parent = nullptr) : FFModel(parent) {}

    // Signs up for the start notice of the drop; the toast follows the reply.
    static QCoro::Task<void> signUpForDropNotification(QPointer<QObject> view, Drop drop);
    Q_INVOKABLE QCoro::QmlTask signUp(QObject *view, const Drop &drop);
    // Opens the access password sheet at 0.6 of the window height.
    Q_INVOKABLE void openPasswordSheet(QObject *view, const Drop &drop, DropPageHandle *handle);

protected:
    void initState(QObject *) override {}
};

class DropPrivateAccessPasswordDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool passwordFieldVisibility READ passwordFieldVisibility WRITE setPasswordFieldVisibility NOTIFY
                   visibilityChanged)
public:
    explicit DropPrivateAccessPasswordDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString view() { return QStringLiteral("DropPrivateAccessPasswordDropupWidget"); }

    bool passwordFieldVisibility() const { return m_visible; }
    void setPasswordFieldVisibility(bool visible)
    {
        if (visible == m_visible)
            return;
        m_visible = visible;
        Q_EMIT visibilityChanged();
    }

    // An empty password is refused here; any other is saved for the drop as
    // typed (never checked here), the page refreshes and the sheet closes at
    // once. True when it was saved.
    static QCoro::Task<bool> getPrivateAccessToDrop(QPointer<DropupRoute> sheet, QPointer<DropPageHandle> handle,
                                                    QString dropId, QString password);
    Q_INVOKABLE QCoro::QmlTask getAccess(QObject *content, DropPageHandle *handle, const Drop &drop,
                                         const QString &password);

Q_SIGNALS:
    void visibilityChanged();

protected:
    void initState(QObject *) override {}

private:
    bool m_visible = false;
};

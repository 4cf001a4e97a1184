#pragma once
// The notification settings: four switches and two switches with a threshold
// box. A switch saves at once; a threshold box saves its text as typed
// 1.2 s after the last keystroke in either box (one pause for both, so only
// the box typed last is saved), and an edit still waiting when the page
// closes is dropped. A save the platform refuses is shown and the record is
// read again (or the change undone).

#include "ff/ff_model.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <utility>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>


class NotificationSettingsScreenContentModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY changed)
    // The route of the page that shows this content on its own.
    Q_PROPERTY(QString routeName READ routeName CONSTANT)

public:
    static constexpr int kDebounceMs = 1200;
    static const QStringList &thresholdKeys();

    explicit NotificationSettingsScreenContentModel(QObject *parent = nullptr);
    ~NotificationSettingsScreenContentModel() override;

    bool isLoading() const { return m_loading; }
    bool hasSettings() const;
    static QString routeName();

    // The record's "user_settings" member.
    Q_INVOKABLE bool switchValue(const QString &key) const;
    Q_INVOKABLE QString thresholdText(const QString &key) const;

    // A switch moved: saves "t" or "f" at once.
    Q_INVOKABLE void setSwitch(const QString &key, bool on);
    // A threshold box changed: its text, unchanged and unchecked, saved after
    // the shared pause; returned as the box keeps it.
    Q_INVOKABLE QString editThreshold(const QString &key, const QString &text);
    // Whether a box has an edit waiting for its pause.
    bool hasPendingEdit(const QString &key) const;

    QCoro::Task<void> getUserSettings(bool showLoader);
    QCoro::Task<void> save(QString key, QString value);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;
    void disposeState() override;

private:
    void dropPendingEdit();

    bool m_loading = false;
    // The one pause of both boxes, and the edit that waits for it.
    QTimer m_timer;
    std::optional<std::pair<QString, QString>> m_pending;
};

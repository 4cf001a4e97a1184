#pragma once
// The notification settings: four switches and two switches with a threshold
// box. A switch saves at once; a threshold box keeps digits only and saves
// 1.2 s after its last keystroke, each box on its own timer, and an edit
// still waiting when the page closes is saved then. A save the platform
// refuses is shown and the record is read again (or the change undone).

#include "ff/ff_model.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimer>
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
    // A threshold box changed: the text with everything but digits removed
    // (what the box then shows), saved after the box's own pause.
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
    void flushPendingEdits();

    bool m_loading = false;
    // One pause timer per box, and the edits that wait for theirs.
    QHash<QString, QTimer *> m_timers;
    QHash<QString, QString> m_pending;
};

#pragma once
// The sheet in which a user picks the profile to act as: one row for every
// account of UserSession but the acting one. A switch asks the platform, reloads
// the profile into UserSession and closes the sheet. While one switch runs every
// row is disabled, so two switches can never race for the acting profile.

#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One account the sheet offers.
struct SwitchProfileRow {
    Q_GADGET
    QML_VALUE_TYPE(switchProfileRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString pictureUrl MEMBER pictureUrl CONSTANT)
    // An image address the sheet can draw; the shipped picture otherwise.
    Q_PROPERTY(bool showPicture MEMBER showPicture CONSTANT)

public:
    QString id;
    QString name;
    QString pictureUrl;
    bool showPicture = false;
    bool operator==(const SwitchProfileRow &) const = default;
};

class SwitchProfileDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<SwitchProfileRow> rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool isSwitching READ isSwitching NOTIFY switchingChanged)
    // The ids of the rows whose switch runs, each row on its own.
    Q_PROPERTY(QStringList switchingIds READ switchingIds NOTIFY switchingChanged)

public:
    explicit SwitchProfileDropupModel(QObject *parent = nullptr);

    static inline const QString kViewName = QStringLiteral("SwitchProfileDropupWidget");

    QList<SwitchProfileRow> rows() const;
    bool isSwitching() const { return !m_switchingIds.isEmpty(); }
    QStringList switchingIds() const { return m_switchingIds; }

    // Switches to the account with `id` (its text or its number); nothing
    // while that row's switch runs. Another row may switch meanwhile.
    Q_INVOKABLE QCoro::QmlTask switchToProfile(const QVariant &id);
    QCoro::Task<void> switchTo(QJsonValue id);

Q_SIGNALS:
    void rowsChanged();
    void switchingChanged();
    // The switch is done: the sheet closes.
    void closeRequested();

protected:
    void initState(QObject *) override;

private:
    QString m_actingId;
    QStringList m_switchingIds;
};

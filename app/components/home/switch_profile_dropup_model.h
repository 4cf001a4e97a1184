#pragma once
// The sheet in which a user picks the profile to act as: one row for every
// account of UserSession but the acting one. A switch asks the platform, reloads
// the profile into UserSession and closes the sheet. While one switch runs every
// row is disabled, so two switches can never race for the acting profile.

#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonValue>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class SwitchProfileDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // Each row: {id, name, pictureUrl, showPicture}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool isSwitching READ isSwitching NOTIFY switchingChanged)
    // The id of the row whose switch runs; null otherwise.
    Q_PROPERTY(QVariant switchingId READ switchingId NOTIFY switchingChanged)

public:
    explicit SwitchProfileDropupModel(QObject *parent = nullptr);

    static inline const QString kViewName = QStringLiteral("SwitchProfileDropupWidget");

    static QJsonValue accountId(const QJsonObject &account);

    QVariantList rows() const;
    bool isSwitching() const { return m_switching; }
    QVariant switchingId() const { return m_switchingId; }

    // Switches to the account with `id`; nothing while another switch runs.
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
    bool m_switching = false;
    QVariant m_switchingId;
};

#pragma once
// The artist agreement sheet: a legal address and, until the agreement is
// accepted, the consent. Music can't be uploaded before it is accepted; with
// an address on file the sheet corrects the address only. Saving sends the
// address, then awaits the opener's callback, then closes.
//
// Consent is asked unless an address is on file (a city and a country) for a
// signed agreement.

#include "common/utils/sheet_presenter.h"
#include "common/models/profile_values.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QJsonObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ArtistAgreementDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The profile's map as the opener hands it over; what the sheet shows is read from it once.
    Q_PROPERTY(QVariant profile READ profileValue WRITE setProfile NOTIFY profileChanged)
    Q_PROPERTY(bool asksConsent READ asksConsent NOTIFY profileChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY profileChanged)
    Q_PROPERTY(QStringList countries READ countries NOTIFY profileChanged)
    Q_PROPERTY(QString address1 READ address1 NOTIFY profileChanged)
    Q_PROPERTY(QString address2 READ address2 NOTIFY profileChanged)
    Q_PROPERTY(QString city READ city NOTIFY profileChanged)
    Q_PROPERTY(QString state READ state NOTIFY profileChanged)
    Q_PROPERTY(QString zip READ zip NOTIFY profileChanged)
    Q_PROPERTY(QString country READ country NOTIFY profileChanged)

public:
    explicit ArtistAgreementDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString view() { return QStringLiteral("ArtistAgreementDropupWidget"); }
    // `onAgreementSaved`: a DropupCallback (or a view's function), awaited after a save.
    static DropupWidget widget(const QJsonObject &profile, const QVariant &onAgreementSaved);
    static void install();

    QVariant profileValue() const { return m_profile.toVariantMap(); }
    void setProfile(const QVariant &profile);
    bool asksConsent() const;
    QString buttonText() const { return asksConsent() ? QStringLiteral("I Agree") : QStringLiteral("Save Address"); }
    QStringList countries() const;
    QString address1() const { return m_read.address1; }
    QString address2() const { return m_read.address2; }
    QString city() const { return m_read.city; }
    QString state() const { return m_read.state; }
    QString zip() const { return m_read.zip; }
    QString country() const { return m_read.country; }

    struct Entry {
        QString address1, address2, city, state, zip, country;
        bool consent = false;
    };
    // Checks, sends, awaits the callback and closes `sheet`; true when saved.
    static QCoro::Task<bool> save(QPointer<DropupRoute> sheet, QPointer<QObject> context, bool asksConsent,
                                  Entry entry, QVariant onAgreementSaved);
    // For the view: `content` is the sheet's content item.
    Q_INVOKABLE QCoro::QmlTask save(QObject *content, const QString &address1, const QString &address2,
                                    const QString &city, const QString &state, const QString &zip,
                                    const QString &country, bool consent, const QVariant &onAgreementSaved);
    Q_INVOKABLE void openAgreement();

Q_SIGNALS:
    void profileChanged();

protected:
    void initState(QObject *context) override;

private:

    QJsonObject m_profile;
    AgreementProfile m_read;
};

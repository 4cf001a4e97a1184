#pragma once
// Identity verification: the level-2 form (personal details, address and a
// mobile number confirmed by a code sent to it) and the level-3 check by the
// outside provider, whose page opens in a web-view window with a fresh token.
//
// Level 2: every name is required, the middle one too; the number is always sent in its
// E.164 form; a number changed after its code was sent or accepted needs a
// new code; a send, verify or submit already running is not started again;
// identity data not held yet is read before the form uses it.
//
// The levels list: e-mail (always verified) and the provider's identity
// check, each with its status line. The level-2 form has its route only.

#include "ff/ff_model.h"
#include "pages/settings/settings_loading_model.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <functional>
#include <optional>

struct KycLevel2Form {
    QString firstName;
    QString middleName;
    QString lastName;
    QDate dateOfBirth;
    QString nationality;
    QString country;
    QString usState;     // when the country is "United States"
    QString stateRegion; // otherwise
    QString city;
    QString address;
    QString postalCode;
    QString phone;       // as typed: national, or "+" and the dial code
    QString phoneCountry = QStringLiteral("US");
};

// The level-2 form's fields as the inputs show them, each under its field's
// name (the date of birth as "yyyy-MM-dd", "" when none is held).
struct KycLevel2FormFields {
    Q_GADGET
    QML_VALUE_TYPE(kycLevel2FormFields)
    Q_PROPERTY(QString firstName MEMBER firstName CONSTANT)
    Q_PROPERTY(QString middleName MEMBER middleName CONSTANT)
    Q_PROPERTY(QString lastName MEMBER lastName CONSTANT)
    Q_PROPERTY(QString dateOfBirth MEMBER dateOfBirth CONSTANT)
    Q_PROPERTY(QString nationality MEMBER nationality CONSTANT)
    Q_PROPERTY(QString country MEMBER country CONSTANT)
    Q_PROPERTY(QString usState MEMBER usState CONSTANT)
    Q_PROPERTY(QString stateRegion MEMBER stateRegion CONSTANT)
    Q_PROPERTY(QString city MEMBER city CONSTANT)
    Q_PROPERTY(QString address MEMBER address CONSTANT)
    Q_PROPERTY(QString postalCode MEMBER postalCode CONSTANT)
    Q_PROPERTY(QString phone MEMBER phone CONSTANT)
    Q_PROPERTY(QString phoneCountry MEMBER phoneCountry CONSTANT)
    // The verification code typed for the number.
    Q_PROPERTY(QString code MEMBER code CONSTANT)
    Q_PROPERTY(bool isUnitedStates MEMBER isUnitedStates CONSTANT)

public:
    QString firstName;
    QString middleName;
    QString lastName;
    QString dateOfBirth;
    QString nationality;
    QString country;
    QString usState;
    QString stateRegion;
    QString city;
    QString address;
    QString postalCode;
    QString phone;
    QString phoneCountry;
    QString code;
    bool isUnitedStates = false;

    static KycLevel2FormFields of(const KycLevel2Form &form, const QString &code);
};

// One row of the levels list. `status` is the level's code ("APPROVED",
// "REJECTED", "REQUESTED", "NOTREQUESTED" or another text); the status line
// reads "Verified", "Rejected" or "Awaiting Approval", and is left out for
// "NOTREQUESTED".
struct KycLevelRow {
    Q_GADGET
    QML_VALUE_TYPE(kycLevelRow)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString status MEMBER status CONSTANT)
    Q_PROPERTY(QString statusText READ statusText CONSTANT)
    // "approved", "rejected", "pending", or "" for no status line.
    Q_PROPERTY(QString statusKind READ statusKind CONSTANT)
    Q_PROPERTY(bool showRedo MEMBER showRedo CONSTANT)
    Q_PROPERTY(bool opensPage MEMBER opensPage CONSTANT)

public:
    QString key; // "email", "identity"
    QString title;
    QString description;
    QString icon;
    QString status;
    bool showRedo = false;
    bool opensPage = false; // a tap opens the level's page

    QString statusText() const;
    QString statusKind() const;
};

// The identity screens that read the identity data afresh: the spinner while
// a first read runs (a pull to refresh shows none), and one change signal.
class KycDataScreenModel : public SettingsLoadingModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each identity screen has its own model")

public:
    explicit KycDataScreenModel(QObject *parent = nullptr);

    Q_INVOKABLE QCoro::QmlTask reload(bool showLoader);
    Q_INVOKABLE QCoro::QmlTask pullToRefresh();
    QCoro::Task<void> getKYCData(bool showLoader);

protected:
    void initState(QObject *) override;
};

class KYCLevelSelectionScreenContentModel : public KycDataScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    Q_PROPERTY(QList<KycLevelRow> rows READ rows NOTIFY changed)
    Q_PROPERTY(QString routeName READ routeName CONSTANT)

public:
    explicit KYCLevelSelectionScreenContentModel(QObject *parent = nullptr) : KycDataScreenModel(parent) {}

    bool hasData() const;
    QList<KycLevelRow> rows() const;
    static QString routeName();

    static QList<KycLevelRow> rowsFor(const QJsonObject &data);
    // The status line's text, empty for "NOTREQUESTED".
    static QString statusText(const QString &status);

    // A tap on a row: the identity check while it is not approved.
    Q_INVOKABLE QCoro::QmlTask open(const QString &key);
    Q_INVOKABLE void redo();
};

class KYCLevel2ScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    Q_PROPERTY(bool otpSent READ otpSent NOTIFY changed)
    Q_PROPERTY(bool otpVerified READ otpVerified NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(QStringList nationalities READ nationalities NOTIFY changed)
    Q_PROPERTY(QStringList countries READ countries NOTIFY changed)
    Q_PROPERTY(QStringList states READ states NOTIFY changed)
    Q_PROPERTY(KycLevel2FormFields form READ formFields NOTIFY formChanged)
    Q_PROPERTY(QString verificationCode MEMBER m_code NOTIFY formChanged)
    Q_PROPERTY(QString dateOfBirthText READ dateOfBirthText NOTIFY formChanged)
    Q_PROPERTY(QString dateOfBirthIso READ dateOfBirthIso NOTIFY formChanged)
    Q_PROPERTY(bool isUnitedStates READ isUnitedStates NOTIFY formChanged)
    Q_PROPERTY(QString phone READ phone NOTIFY formChanged)
    Q_PROPERTY(QString phoneCountry READ phoneCountry NOTIFY formChanged)
    // The countries of the phone field: their two-letter codes, and the
    // labels the picker shows ("BS  +1242  Bahamas").
    Q_PROPERTY(QStringList phoneCountryCodes READ phoneCountryCodes CONSTANT)
    Q_PROPERTY(QStringList phoneCountryLabels READ phoneCountryLabels CONSTANT)
    Q_PROPERTY(QString routeName READ routeName CONSTANT)

public:
    static const QString kRefreshResult; // "refreshKYC"

    explicit KYCLevel2ScreenModel(QObject *parent = nullptr);

    bool hasData() const;
    bool otpSent() const { return m_otpSent; }
    bool otpVerified() const { return m_otpVerified; }
    bool isBusy() const { return m_busy; }
    QString buttonText() const;
    QStringList nationalities() const;
    QStringList countries() const;
    QStringList states() const;
    // The date of birth as "Mar 12, 1994", or "Date of birth" when none is held.
    QString dateOfBirthText() const;
    // "yyyy-MM-dd", empty when none is held.
    QString dateOfBirthIso() const;
    bool isUnitedStates() const;
    QString phone() const { return m_form.phone; }
    QString phoneCountry() const { return m_form.phoneCountry; }
    static QStringList phoneCountryCodes();
    static QStringList phoneCountryLabels();
    static QString routeName();

    const KycLevel2Form &form() const { return m_form; }
    KycLevel2FormFields formFields() const { return KycLevel2FormFields::of(m_form, m_code); }
    // One field of the form by its name ("firstName", ..., "dateOfBirth" as
    // "yyyy-MM-dd", "phone", "phoneCountry").
    Q_INVOKABLE void setField(const QString &name, const QVariant &value);
    void setForm(const KycLevel2Form &form);
    // A picked day between 1 January 1900 and today; false (nothing kept)
    // for a day that does not exist or lies outside.
    Q_INVOKABLE bool setDateOfBirth(int year, int month, int day);
    // The first and last day the picker offers, "yyyy-MM-dd".
    Q_INVOKABLE QString firstBirthDate() const { return QStringLiteral("1900-01-01"); }
    Q_INVOKABLE QString lastBirthDate() const;
    void setVerificationCode(const QString &code) { m_code = code; }

    // The eleven fields to send, or the first failing check's message.
    struct Checked {
        QList<QPair<QString, QString>> fields;
        QString error;
    };
    static Checked validate(const KycLevel2Form &form);

    // The one button: send the code, verify it, or submit.
    Q_INVOKABLE QCoro::QmlTask press();
    Q_INVOKABLE QCoro::QmlTask resendCode();
    QCoro::Task<void> sendOTP();
    QCoro::Task<void> verifyOTP();
    QCoro::Task<void> submitKYCData();

    // Closes the page with a result; the page's own pop by default.
    void setClose(std::function<void(const QString &)> close) { m_close = std::move(close); }

Q_SIGNALS:
    void changed();
    void formChanged();

protected:
    void initState(QObject *) override;

private:
    void prefill();
    std::optional<QList<QPair<QString, QString>>> checked();
    QString phoneSent(const QList<QPair<QString, QString>> &fields) const;

    KycLevel2Form m_form;
    QString m_code;
    bool m_otpSent = false;
    bool m_otpVerified = false;
    bool m_busy = false;
    QString m_numberWithCode; // the E.164 number the sent code belongs to
    std::function<void(const QString &)> m_close;
};

class KYCLevel3ScreenModel : public KycDataScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool requested READ requested NOTIFY changed)
    Q_PROPERTY(bool consent READ consent WRITE setConsent NOTIFY changed)
    Q_PROPERTY(bool isOpening READ isOpening NOTIFY changed)
    Q_PROPERTY(QString providerUrl READ providerUrl CONSTANT)
    Q_PROPERTY(QString routeName READ routeName CONSTANT)

public:
    explicit KYCLevel3ScreenModel(QObject *parent = nullptr);

    bool requested() const;
    bool consent() const { return m_consent; }
    void setConsent(bool on);
    bool isOpening() const { return m_opening; }

    // The outside provider's own site, named in the page's texts
    // (ONDRIX_KYC_PROVIDER_URL, else the provider's address).
    static QString providerUrl();
    static QString routeName();
    // A tapped link of the texts: web addresses open, anything else does nothing.
    Q_INVOKABLE QCoro::QmlTask openLink(const QString &url, QObject *context);

    // The provider page's address for a token, the token percent-encoded.
    static QString verificationUrl(const QString &token);

    Q_INVOKABLE QCoro::QmlTask startVerification(QObject *context);
    QCoro::Task<void> start(QObject *context);

    // Opens the page; the web-view window by default.
    using Open = std::function<QCoro::Task<bool>(QObject *context, QString url, QString title)>;
    void setOpen(Open open) { m_open = std::move(open); }

private:
    bool m_consent = false;
    bool m_opening = false;
    Open m_open;
};

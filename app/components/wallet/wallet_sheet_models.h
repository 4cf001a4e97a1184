#pragma once
// The wallet's sheets: receive (the account id as a QR code, copy, and the
// association of a further token), the keys download (a code e-mailed, then
// the platform's archive saved once where the user chooses, readable by the
// user alone) and send (a token amount or a collectible's serial to another
// ledger account, checked in a fixed order, sent once, never retried).

#include "common/models/session_values.h"
#include "common/models/wallet_values.h"
#include "common/utils/restartable_timer.h"
#include "ff/ff_model.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <memory>

class ReceiveDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString accountId READ accountId CONSTANT)
    Q_PROPERTY(QString qrSource READ qrSource CONSTANT)
    Q_PROPERTY(bool showAssociateField READ showAssociateField NOTIFY changed)
    Q_PROPERTY(QString associateLabel READ associateLabel NOTIFY changed)

public:
    static QString view() { return QStringLiteral("ReceiveDropupWidget"); }
    explicit ReceiveDropupModel(QObject *parent = nullptr);

    QString accountId() const { return m_accountId; }
    QString qrSource() const { return m_qrSource; }
    bool showAssociateField() const { return m_showField; }
    QString associateLabel() const;

    Q_INVOKABLE void copyAccountId();
    // The first press reveals the field; later ones ask the platform.
    Q_INVOKABLE QCoro::QmlTask associate(const QString &tokenId);
    QCoro::Task<bool> associateToken(QString tokenId);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    bool shown() const;
    QString m_accountId;
    QString m_qrSource;
    bool m_showField = false;
};

class DownloadWalletKeysDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY changed)
    Q_PROPERTY(bool keysSaved READ keysSaved NOTIFY changed)
    Q_PROPERTY(QString savedFilePath READ savedFilePath NOTIFY changed)

public:
    static QString view() { return QStringLiteral("DownloadWalletKeysDropupWidget"); }
    static QString suggestedName() { return QStringLiteral("ondrix-wallet-keys"); }
    explicit DownloadWalletKeysDropupModel(QObject *parent = nullptr);

    bool codeSent() const { return m_codeSent; }
    bool keysSaved() const { return m_keysSaved; }
    QString savedFilePath() const { return m_savedPath; }

    // The button: the code request (approved users only), then the download.
    Q_INVOKABLE QCoro::QmlTask press(const QString &code);
    Q_INVOKABLE QCoro::QmlTask resendCode();
    QCoro::Task<void> sendCode();
    QCoro::Task<void> download(QString code);

    // Writes `bytes` once at `path` (".zip" added when missing), readable and
    // writable by the owner alone; the path written, or none.
    static std::optional<QString> writeArchive(const QString &path, const QByteArray &bytes);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    bool shown() const;
    bool m_codeSent = false;
    bool m_keysSaved = false;
    QString m_savedPath;
};

// The profile row of the send sheet: its avatar and name; a tap opens the profile.
class SendTokenUserItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap profile READ profile WRITE setProfile NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // "" for the default picture (no picture, or an address that is no image).
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)

public:
    explicit SendTokenUserItemModel(QObject *parent = nullptr);

    QVariantMap profile() const { return m_profile.json.toVariantMap(); }
    void setProfile(const QVariantMap &profile);
    QString name() const { return m_profile.name; }
    QString avatarUrl() const { return m_avatarUrl; }
    Q_INVOKABLE void openProfile();

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    SessionProfile m_profile;
    QString m_avatarUrl;
};

class SendDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString recipientAccountId READ recipientAccountId WRITE setRecipientAccountId NOTIFY changed)
    Q_PROPERTY(QStringList tokenOptions READ tokenOptions NOTIFY changed)
    Q_PROPERTY(int selectedToken READ selectedToken NOTIFY changed)
    Q_PROPERTY(bool isCollectibleSelected READ isCollectibleSelected NOTIFY changed)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    Q_PROPERTY(QString symbolText READ symbolText NOTIFY changed)
    Q_PROPERTY(QStringList fromAccountOptions READ fromAccountOptions NOTIFY changed)
    // The names of the profiles the two accounts belong to; empty when unknown.
    Q_PROPERTY(QString fromProfileName READ fromProfileName NOTIFY changed)
    Q_PROPERTY(QString toProfileName READ toProfileName NOTIFY changed)
    // The two profiles as the platform sent them, for their rows; empty when unknown.
    Q_PROPERTY(QVariantMap fromProfileMap READ fromProfileMap NOTIFY changed)
    Q_PROPERTY(QVariantMap toProfileMap READ toProfileMap NOTIFY changed)
    Q_PROPERTY(QStringList serialOptions READ serialOptions NOTIFY changed)
    Q_PROPERTY(bool loadingSerials READ loadingSerials NOTIFY changed)
    Q_PROPERTY(QString selectedSerial READ selectedSerial NOTIFY changed)
    Q_PROPERTY(QString amountUsdText READ amountUsdText NOTIFY changed)
    Q_PROPERTY(bool twoFactorOn READ twoFactorOn NOTIFY changed)
    Q_PROPERTY(bool sendingCode READ sendingCode NOTIFY changed)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool resultUnknown READ resultUnknown NOTIFY changed)
    Q_PROPERTY(QString unknownResultText READ unknownResultText CONSTANT)

public:
    static QString view() { return QStringLiteral("SendDropupWidget"); }
    static constexpr int kLookupDebounceMs = 1200;
    static QString unknownResultMessage()
    {
        return QStringLiteral("The result of this transfer is unknown. Check your history before sending again.");
    }
    // How long a transfer reply may take before its result counts as unknown.
    static void setReplyTimeoutMs(int ms);

    explicit SendDropupModel(QObject *parent = nullptr);
    ~SendDropupModel() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString recipientAccountId() const { return m_recipient; }
    void setRecipientAccountId(const QString &id);
    QStringList tokenOptions() const;
    int selectedToken() const { return m_selected; }
    bool isCollectibleSelected() const { return selectedAsset() && selectedAsset()->isCollectible(); }
    QString balanceText() const;
    QString symbolText() const;
    QStringList fromAccountOptions() const { return m_ownAccount.isEmpty() ? QStringList() : QStringList{m_ownAccount}; }
    const SessionProfile &fromProfile() const { return m_fromProfile; }
    const SessionProfile &toProfile() const { return m_toProfile; }
    QString fromProfileName() const { return m_fromProfile.name; }
    QString toProfileName() const { return m_toProfile.name; }
    QVariantMap fromProfileMap() const { return m_fromProfile.json.toVariantMap(); }
    QVariantMap toProfileMap() const { return m_toProfile.json.toVariantMap(); }
    QStringList serialOptions() const { return m_serials; }
    bool loadingSerials() const { return m_loadingSerials; }
    QString selectedSerial() const { return m_serial; }
    QString amountUsdText() const { return m_amountUsd; }
    bool twoFactorOn() const { return m_twoFactor; }
    bool sendingCode() const { return m_sendingCode; }
    bool codeSent() const { return m_codeSent; }
    bool sending() const { return m_sending; }
    bool resultUnknown() const { return m_resultUnknown; }
    QString unknownResultText() const { return unknownResultMessage(); }
    const WalletAsset *selectedAsset() const;

    void setLookupTimer(std::unique_ptr<RestartableTimer> timer) { m_lookupTimer = std::move(timer); }

    Q_INVOKABLE void selectToken(int index);
    Q_INVOKABLE void selectSerial(const QString &serial);
    // Every edit of the recipient: the profile looked up once the typing rests.
    Q_INVOKABLE void recipientEdited(const QString &text);
    Q_INVOKABLE void fromAccountChosen(const QString &id);
    // Every edit of the amount: the dollar value follows.
    Q_INVOKABLE void amountEdited(const QString &text);
    Q_INVOKABLE QCoro::QmlTask sendCode();
    // Checks the form and sends it; `toAccount` etc. as the fields hold them.
    Q_INVOKABLE QCoro::QmlTask send(const QString &toAccount, const QString &amount, const QString &memo,
                                    const QString &code, const QString &password);
    QCoro::Task<void> sendToken(QString toAccount, QString amount, QString memo, QString code, QString password);
    // The first failing check's message, or "" when the form may be sent.
    QString check(const QString &toAccount, const QString &amount, const QString &code, const QString &password,
                  bool *errorKind = nullptr) const;

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;
    void disposeState() override;

private:
    QCoro::Task<void> prepare();
    QCoro::Task<void> readTwoFactor();
    QCoro::Task<void> readSerials(quint64 generation, QString tokenId);
    QCoro::Task<void> lookUp(quint64 generation, QString id, bool toAccount);
    QCoro::Task<void> requestCode();
    void scheduleLookup(const QString &id, bool toAccount);
    bool shown() const;

    QString m_title;
    QString m_recipient;
    QString m_ownAccount;
    QList<WalletAsset> m_assets;
    int m_selected = -1;
    SessionProfile m_fromProfile;
    SessionProfile m_toProfile;
    QStringList m_serials;
    bool m_loadingSerials = false;
    QString m_serial;
    QString m_amountText;
    QString m_amountUsd;
    bool m_twoFactor = false;
    bool m_sendingCode = false;
    bool m_codeSent = false;
    bool m_sending = false;
    bool m_resultUnknown = false;
    // Replies of an earlier token choice or lookup are dropped.
    quint64 m_serialGeneration = 0;
    quint64 m_lookupGeneration = 0;
    std::unique_ptr<RestartableTimer> m_lookupTimer;
};

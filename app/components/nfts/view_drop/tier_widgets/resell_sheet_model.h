#pragma once
// The resell sheet: one serial or every serial the user holds, at auction or
// a fixed price, between a chosen start and end. It loads the collectible's
// visuals, songs and perks (a private drop's saved password in the query),
// asks the platform for the listing fee of one copy per serial at the chosen
// sale type, shows a fee row per serial, the total of the rows against the
// PLIM balance, and sends the
// listing. A fee reply for an earlier sale type is dropped; nothing that
// arrives after the sheet closed changes it or shows a toast.

#include "common/utils/money.h"
#include "common/models/drop_values.h"
#include "components/nfts/view_drop/tier_widgets/resale_fees.h"
#include "components/nfts/view_drop/collectible_songs_model.h"
#include "ff/ff_model.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <functional>
#include <optional>

class DropupRoute;
struct DropupWidget;

// One serial's listing fee as its row shows it.
struct ResaleFeeRow {
    Q_GADGET
    QML_VALUE_TYPE(resaleFeeRow)
    Q_PROPERTY(int serialIndex MEMBER serialIndex CONSTANT)
    Q_PROPERTY(QString tokenText MEMBER tokenText CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString saleTypeLabel MEMBER saleTypeLabel CONSTANT)
    Q_PROPERTY(QString plimText MEMBER plimText CONSTANT)
    Q_PROPERTY(QString usdText MEMBER usdText CONSTANT)

public:
    int serialIndex = 0;
    QString tokenText;
    QString title;
    QString saleTypeLabel;
    QString plimText;
    QString usdText;
};

class ResellNFTDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY inputsChanged)
    Q_PROPERTY(QString tokenIdWithSerial READ tokenIdWithSerial WRITE setTokenIdWithSerial NOTIFY inputsChanged)
    Q_PROPERTY(bool relistAll READ relistAll WRITE setRelistAll NOTIFY inputsChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY inputsChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY inputsChanged)

    Q_PROPERTY(bool constantsPresent READ constantsPresent NOTIFY constantsChanged)
    Q_PROPERTY(bool isLoadingConstants READ isLoadingConstants NOTIFY constantsChanged)
    Q_PROPERTY(QString feesDescription READ feesDescription NOTIFY constantsChanged)
    Q_PROPERTY(QString disclaimer READ disclaimer NOTIFY constantsChanged)

    // Sale terms.
    Q_PROPERTY(QString saleType READ saleType NOTIFY termsChanged)
    Q_PROPERTY(bool saleTypeChangeable READ saleTypeChangeable NOTIFY inputsChanged)
    Q_PROPERTY(QString priceText READ priceText WRITE setPriceText NOTIFY termsChanged)
    Q_PROPERTY(QString bidIncreaseText READ bidIncreaseText WRITE setBidIncreaseText NOTIFY termsChanged)
    Q_PROPERTY(QString priceUsd READ priceUsd NOTIFY termsChanged)
    Q_PROPERTY(QString bidIncreaseUsd READ bidIncreaseUsd NOTIFY termsChanged)
    // The red "Price cannot be 0" line: text typed that reads as zero.
    Q_PROPERTY(bool priceIsZero READ priceIsZero NOTIFY termsChanged)

    Q_PROPERTY(QString startText READ startText NOTIFY datesChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY datesChanged)
    Q_PROPERTY(QDateTime startDateTime READ startDateTime NOTIFY datesChanged)
    Q_PROPERTY(QDateTime endDateTime READ endDateTime NOTIFY datesChanged)

    Q_PROPERTY(QList<CollectibleVisual> visuals READ visuals NOTIFY mediaChanged)
    Q_PROPERTY(CollectibleSongsModel *songs READ songs CONSTANT)
    Q_PROPERTY(QList<CollectiblePerk> unlockables READ unlockables NOTIFY mediaChanged)
    Q_PROPERTY(bool isLoadingVisuals READ isLoadingVisuals NOTIFY mediaChanged)
    Q_PROPERTY(bool isLoadingSongs READ isLoadingSongs NOTIFY mediaChanged)
    Q_PROPERTY(bool isLoadingUnlockables READ isLoadingUnlockables NOTIFY mediaChanged)

    // A fee row per serial.
    Q_PROPERTY(QList<ResaleFeeRow> feeRows READ feeRows NOTIFY feesChanged)
    Q_PROPERTY(bool isLoadingFee READ isLoadingFee NOTIFY feesChanged)
    Q_PROPERTY(QString totalPlimText READ totalPlimText NOTIFY feesChanged)
    Q_PROPERTY(QString totalUsdText READ totalUsdText NOTIFY feesChanged)
    Q_PROPERTY(bool hasBalance READ hasBalance NOTIFY feesChanged)
    Q_PROPERTY(bool balanceSufficient READ balanceSufficient NOTIFY feesChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY feesChanged)

    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY submittingChanged)

public:
    static QString view() { return QStringLiteral("ResellNFTDropupWidget"); }
    // The sheet for one serial (`tokenIdWithSerial`) or, without one, for
    // every serial of `nft` the user holds.
    static DropupWidget widget(const Tier &nft, const QString &tokenIdWithSerial, bool relistAll);
    // Opens it through the sheet service at 90% of the window height.
    static QCoro::Task<void> open(QPointer<QObject> context, Tier nft, QString tokenIdWithSerial,
                                  bool relistAll);

    explicit ResellNFTDropupModel(QObject *parent = nullptr);

    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    QString tokenIdWithSerial() const { return m_tokenIdWithSerial; }
    void setTokenIdWithSerial(const QString &value);
    bool relistAll() const { return m_relistAll; }
    void setRelistAll(bool value);
    QString heading() const;
    QString buttonText() const;

    bool constantsPresent() const;
    bool isLoadingConstants() const { return m_loadingConstants; }
    QString feesDescription() const;
    QString disclaimer() const;

    QString saleType() const { return m_saleType; }
    bool saleTypeChangeable() const { return !m_relistAll; }
    // Changes the sale type when the sheet allows it; otherwise the text of
    // the info toast that a tap on a fixed tab shows.
    Q_INVOKABLE QString selectSaleType(const QString &type);
    QString priceText() const { return m_priceText; }
    void setPriceText(const QString &text);
    QString bidIncreaseText() const { return m_bidIncreaseText; }
    void setBidIncreaseText(const QString &text);
    QString priceUsd() const;
    QString bidIncreaseUsd() const;
    bool priceIsZero() const;
    std::optional<Money> price() const;
    std::optional<Money> bidIncrease() const;

    QDateTime startDateTime() const { return m_start; }
    QDateTime endDateTime() const { return m_end; }
    QString startText() const;
    QString endText() const;
    // A picked local date and time (seconds dropped); an invalid one leaves the field as it was.
    Q_INVOKABLE void setStartDateTime(const QDateTime &local);
    Q_INVOKABLE void setEndDateTime(const QDateTime &local);
    // The bounds of the two pickers, as local dates.
    Q_INVOKABLE QDate startPickerFirstDate() const { return QDate(1900, 1, 1); }
    Q_INVOKABLE QDate startPickerLastDate() const { return QDate::currentDate().addDays(90); }
    Q_INVOKABLE QDate endPickerFirstDate() const { return QDate::currentDate(); }
    Q_INVOKABLE QDate endPickerLastDate() const { return QDate::currentDate().addDays(36500); }

    QList<CollectibleVisual> visuals() const { return m_visuals; }
    CollectibleSongsModel *songs() const { return m_songs; }
    QList<CollectiblePerk> unlockables() const { return m_unlockables; }
    bool isLoadingVisuals() const { return m_loadingVisuals; }
    bool isLoadingSongs() const { return m_loadingSongs; }
    bool isLoadingUnlockables() const { return m_loadingUnlockables; }

    // The serials the sheet lists: the one serial, or those the user holds.
    QStringList serialTokens() const;
    QList<ResaleFeeRow> feeRows() const;
    bool isLoadingFee() const { return m_pendingFees > 0; }
    // The fee of the row of serial `index` at the current sale type; none until it came.
    std::optional<Money> feeHbarOf(int index) const;
    std::optional<Money> totalUsd() const;
    std::optional<Money> totalPlim() const;
    QString totalPlimText() const;
    QString totalUsdText() const;
    bool hasBalance() const;
    bool balanceSufficient() const;
    QString balanceText() const;

    bool isSubmitting() const { return m_submitting; }
    // The first rule the input breaks, as its toast says it; "" when none.
    QString validationMessage() const;
    // The form the listing is sent with.
    QList<QPair<QString, QString>> formFields() const;
    Q_INVOKABLE QCoro::QmlTask submit(QObject *content);
    QCoro::Task<bool> submitTask(QPointer<DropupRoute> sheet);

    // Asks again for every row's fee.
    void fetchFee();

Q_SIGNALS:
    void inputsChanged();
    void constantsChanged();
    void termsChanged();
    void datesChanged();
    void mediaChanged();
    void feesChanged();
    void submittingChanged();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    QCoro::Task<void> ensureConstants();
    QCoro::Task<void> loadRateAndBalance();
    // One media list of the serial; `apply` reads the list out of the reply.
    QCoro::Task<void> loadList(QString url, QString key, std::function<void(const QJsonValue &)> apply, bool *loading);
    QCoro::Task<void> fetchRowFee(int index, quint64 generation);
    ResaleFees::Fee rowFee(int index) const;
    QString dropId() const;
    static QString dateText(const QDateTime &local);

    Tier m_tier;
    QString m_tokenIdWithSerial;
    bool m_relistAll = false;
    QString m_saleType = QStringLiteral("AUCTION");
    QString m_priceText;
    QString m_bidIncreaseText;
    QDateTime m_start;
    QDateTime m_end;
    QList<CollectibleVisual> m_visuals;
    CollectibleSongsModel *m_songs;
    QList<CollectiblePerk> m_unlockables;
    bool m_loadingConstants = false;
    bool m_loadingVisuals = false;
    bool m_loadingSongs = false;
    bool m_loadingUnlockables = false;
    int m_pendingFees = 0;
    // Each row's fee in HBAR, by serial index.
    QList<std::optional<Money>> m_feeHbar;
    quint64 m_feeGeneration = 0;
    bool m_submitting = false;
};

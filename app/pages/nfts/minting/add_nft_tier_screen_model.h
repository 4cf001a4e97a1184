#pragma once
// The tier editor: one tier of a stored draft, in sections (details, sale
// terms, royalties, audio, visuals, unlockable perks) and the revenue splits
// sheet. Every edit changes the tier in memory and is written at once; a
// write re-reads the draft and replaces only this tier, keeping its stored
// minting fee, so what the mint page stored meanwhile stays.

#include "common/models/drop_draft.h"
#include "common/models/drop_values.h"
#include "common/models/media_values.h"
#include "components/profile/upload_dropups/upload_sheet_model.h"
#include "pages/nfts/minting/minting_sheet_values.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The texts the tier editor's fields start with.
struct TierEditorTexts {
    Q_GADGET
    QML_VALUE_TYPE(tierEditorTexts)
    Q_PROPERTY(QString tierName MEMBER tierName CONSTANT)
    Q_PROPERTY(QString nftName MEMBER nftName CONSTANT)
    Q_PROPERTY(QString supply MEMBER supply CONSTANT)
    Q_PROPERTY(QString nftSymbol MEMBER nftSymbol CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString memo MEMBER memo CONSTANT)
    Q_PROPERTY(QString price MEMBER price CONSTANT)
    Q_PROPERTY(QString minimumBid MEMBER minimumBid CONSTANT)
    Q_PROPERTY(QString streaming MEMBER streaming CONSTANT)
    Q_PROPERTY(QString creator MEMBER creator CONSTANT)

public:
    QString tierName;
    QString nftName;
    QString supply;
    QString nftSymbol;
    QString description;
    QString memo;
    QString price;
    QString minimumBid;
    QString streaming;
    QString creator;
};

// One visual of the tier as its row shows it.
struct TierVisualRow {
    Q_GADGET
    QML_VALUE_TYPE(tierVisualRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)
    Q_PROPERTY(QString fileType MEMBER fileType CONSTANT)
    Q_PROPERTY(bool isDefault MEMBER isDefault CONSTANT)
    Q_PROPERTY(bool isImage MEMBER isImage CONSTANT)
    // The picture's address, or the default listing picture for a video.
    Q_PROPERTY(QString thumbnail MEMBER thumbnail CONSTANT)

public:
    QString title;
    QString url;
    QString fileType;
    bool isDefault = false;
    bool isImage = false;
    QString thumbnail;
};

// One song of the tier: gated to holders, or one of the profile's songs.
struct TierSongRow {
    Q_GADGET
    QML_VALUE_TYPE(tierSongRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)
    Q_PROPERTY(bool gated MEMBER gated CONSTANT)
    Q_PROPERTY(bool existing MEMBER existing CONSTANT)

public:
    QString title;
    QString url;
    bool gated = false;
    bool existing = false;
};

// One unlockable perk of the tier.
struct TierPerkRow {
    Q_GADGET
    QML_VALUE_TYPE(tierPerkRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)

public:
    QString title;
};

// One revenue split of the tier.
struct TierSplitRow {
    Q_GADGET
    QML_VALUE_TYPE(tierSplitRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString keyword MEMBER keyword CONSTANT)
    Q_PROPERTY(QString photo MEMBER photo CONSTANT)
    Q_PROPERTY(QString percentage MEMBER percentage CONSTANT)
    Q_PROPERTY(bool isOwner MEMBER isOwner CONSTANT)

public:
    QString name;
    QString keyword;
    QString photo;
    QString percentage;
    bool isOwner = false;
};

class AddNFTTierScreenModel : public UploadSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    Q_PROPERTY(QString hiveStorageCollectionName READ collectionName WRITE setCollectionName NOTIFY routeChanged)
    Q_PROPERTY(QString hiveStorageBoxName READ boxName WRITE setBoxName NOTIFY routeChanged)
    Q_PROPERTY(int tierIndex READ tierIndex WRITE setTierIndex NOTIFY routeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadedChanged)
    Q_PROPERTY(bool hasTier READ hasTier NOTIFY loadedChanged)
    // The texts the fields start with, set once when the draft is read.
    Q_PROPERTY(TierEditorTexts initial READ initial NOTIFY loadedChanged)
    // Details.
    Q_PROPERTY(QString supplyWarning READ supplyWarning NOTIFY tierChanged)
    Q_PROPERTY(QString tagColor READ tagColor NOTIFY tierChanged)
    // The colours offered for the tag, "#AARRGGBB".
    // "$" or the PLIM sign: the currency the fixed price is typed in.
    Q_PROPERTY(QString entrySign READ entrySign NOTIFY tierChanged)
    Q_PROPERTY(bool usRestricted READ usRestricted NOTIFY tierChanged)
    Q_PROPERTY(bool hasEvent READ hasEvent NOTIFY tierChanged)
    // Sale terms.
    Q_PROPERTY(QString saleType READ saleType NOTIFY tierChanged)
    Q_PROPERTY(bool pegged READ pegged NOTIFY tierChanged)
    Q_PROPERTY(bool usdEntry READ usdEntry NOTIFY tierChanged)
    Q_PROPERTY(QString priceError READ priceError NOTIFY tierChanged)
    Q_PROPERTY(QString auctionUsdText READ auctionUsdText NOTIFY tierChanged)
    Q_PROPERTY(QString fixedApproxText READ fixedApproxText NOTIFY tierChanged)
    Q_PROPERTY(QString minimumBidUsdText READ minimumBidUsdText NOTIFY tierChanged)
    // Royalties.
    Q_PROPERTY(QString streamingError READ streamingError NOTIFY tierChanged)
    Q_PROPERTY(QString creatorError READ creatorError NOTIFY tierChanged)
    Q_PROPERTY(QList<TierVisualRow> visuals READ visuals NOTIFY tierChanged)
    Q_PROPERTY(QList<TierSongRow> songs READ songs NOTIFY tierChanged)
    Q_PROPERTY(QList<TierPerkRow> perks READ perks NOTIFY tierChanged)
    Q_PROPERTY(QList<TierSplitRow> splits READ splits NOTIFY tierChanged)
    Q_PROPERTY(QString nftName READ nftName NOTIFY tierChanged)
    // The profile's online songs as "1) Title" options.
    Q_PROPERTY(QStringList songOptions READ songOptions NOTIFY songOptionsChanged)
    // The audio section's own uploads; the visuals' are uploadProgressList.
    Q_PROPERTY(UploadProgressListModel *songUploadList READ songUploadList CONSTANT)
    // The accounts found.
    Q_PROPERTY(QList<SplitCandidate> splitSearchResults READ splitSearchResults NOTIFY splitSearchChanged)
    Q_PROPERTY(bool splitSearching READ splitSearching NOTIFY splitSearchChanged)
    // The found users' names and photos for the suggestion box, in order; a
    // photo that names no image is empty.
    Q_PROPERTY(QStringList splitSearchNames READ splitSearchNames NOTIFY splitSearchChanged)
    Q_PROPERTY(QStringList splitSearchPhotos READ splitSearchPhotos NOTIFY splitSearchChanged)
    Q_PROPERTY(QString minimumBidError READ minimumBidError NOTIFY tierChanged)

public:
    static inline const QString kDraftReadFailed = QStringLiteral("accessingSavedDropFailed");
    // A failed upload's row leaves by itself this long after the failure.
    static int failedRowLifetimeMs();

    explicit AddNFTTierScreenModel(QObject *parent = nullptr);
    ~AddNFTTierScreenModel() override;

    static QString routeName();
    QString collectionName() const { return m_collection; }
    void setCollectionName(const QString &name);
    QString boxName() const { return m_box; }
    void setBoxName(const QString &name);
    int tierIndex() const { return m_index; }
    void setTierIndex(int index);
    QString profileKeyword() const;

    bool loading() const { return m_loading; }
    bool hasTier() const { return bool(tier()); }
    TierEditorTexts initial() const { return m_initial; }
    QString supplyWarning() const { return m_supplyWarning; }
    QString tagColor() const;
    QString entrySign() const { return m_usdEntry ? QStringLiteral("$") : QStringLiteral("\u2C63"); }
    bool usRestricted() const;
    bool hasEvent() const;
    QString saleType() const;
    bool pegged() const;
    bool usdEntry() const { return m_usdEntry; }
    QString priceError() const { return m_priceError; }
    QString minimumBidError() const { return m_minimumBidError; }
    QString auctionUsdText() const;
    QString fixedApproxText() const;
    QString minimumBidUsdText() const;
    QString streamingError() const;
    QString creatorError() const;
    QList<TierVisualRow> visuals() const;
    QList<TierSongRow> songs() const;
    QList<TierPerkRow> perks() const;
    QList<TierSplitRow> splits() const;
    QString nftName() const;
    QStringList songOptions() const;
    UploadProgressListModel *songUploadList() const { return m_songUploads; }
    QList<SplitCandidate> splitSearchResults() const { return m_splitResults; }
    bool splitSearching() const { return m_splitSearching; }
    QStringList splitSearchNames() const;
    QStringList splitSearchPhotos() const;

    std::shared_ptr<drop_draft::Drop> draft() const { return m_drop; }
    std::shared_ptr<drop_draft::Tier> tier() const;

    // Details.
    Q_INVOKABLE void setTierName(const QString &text);
    Q_INVOKABLE void setNftName(const QString &text);
    Q_INVOKABLE void setSupplyText(const QString &text);
    Q_INVOKABLE void setNftSymbol(const QString &text);
    Q_INVOKABLE void setDescription(const QString &text);
    Q_INVOKABLE void setMemo(const QString &text);
    // "#AARRGGBB"; the tier stores it as ARGB hexadecimal without "#".
    Q_INVOKABLE void setTagColor(const QString &color);
    // The free choice: the picker sheet opens on the tier's colour (the
    // default tag colour when it has none) and a chosen colour is stored.
    Q_INVOKABLE void openColorPicker();
    Q_INVOKABLE void setUsRestricted(bool value);
    Q_INVOKABLE void setHasEvent(bool value);
    // Sale terms. The price and minimum texts come back as the field keeps them.
    Q_INVOKABLE void selectSaleType(const QString &type);
    Q_INVOKABLE QString setPriceText(const QString &text);
    Q_INVOKABLE void setPegged(bool value);
    Q_INVOKABLE QString setMinimumBidText(const QString &text);
    // Royalties.
    Q_INVOKABLE QString setStreamingText(const QString &text);
    Q_INVOKABLE QString setCreatorText(const QString &text);
    // Visuals.
    Q_INVOKABLE void chooseVisuals();
    Q_INVOKABLE void toggleDefaultVisual(int index);
    Q_INVOKABLE void deleteVisual(int index);
    // Audio.
    // The picker's option text ("2) Title"): that online song joins the tier once.
    Q_INVOKABLE void processSongSelection(const QString &option);
    Q_INVOKABLE void chooseSongs();
    Q_INVOKABLE void setSongGated(int index, bool gated);
    Q_INVOKABLE void deleteSong(int index);
    // Perks.
    Q_INVOKABLE void openPerk(int index);
    Q_INVOKABLE void deletePerk(int index);
    // Revenue splits.
    Q_INVOKABLE void openSplits();
    Q_INVOKABLE void searchSplitUsers(const QString &text);
    Q_INVOKABLE void addSplitUser(int resultIndex);
    // An info toast and false when the text is empty.
    Q_INVOKABLE bool saveSplit(int row, const QString &text);
    Q_INVOKABLE void deleteSplit(int row);
    // The same, done once the draft holds the change (the row's spinners).
    Q_INVOKABLE QCoro::QmlTask saveSplitTask(int row, const QString &text);
    Q_INVOKABLE QCoro::QmlTask deleteSplitTask(int row);
    // What the percentage field keeps of a text: its leading "^\d*\.?\d*".
    Q_INVOKABLE static QString keepSplitText(const QString &text);

    // The steps behind the controls, awaitable for tests.
    QCoro::Task<void> loadDraft();
    QCoro::Task<void> flush();
    QCoro::Task<void> uploadVisual(SelectedFile file);
    QCoro::Task<void> uploadSong(SelectedFile file);
    QCoro::Task<void> loadOnlineSongs();
    QCoro::Task<void> storePerk(std::optional<int> index, std::shared_ptr<drop_draft::UnlockableContent> perk);
    QCoro::Task<void> searchSplits(QString text);

    // The search's wait after the last keystroke.
    static int splitSearchDelayMs();

Q_SIGNALS:
    void routeChanged();
    void loadedChanged();
    void tierChanged();
    void songOptionsChanged();
    void splitSearchChanged();
    // The price field's new text after the entry currency changed.
    void priceRefill(const QString &text);

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    QCoro::Task<void> initPageData();
    QCoro::Task<void> saveTier();
    QCoro::Task<void> openPerkSheet(std::optional<int> index);
    QCoro::Task<void> openSplitsSheet();
    // Whether the service made a thumbnail, else the text to show (none when
    // no service is named).
    struct VideoThumbnail {
        bool made = false;
        QString message;
    };
    static QCoro::Task<VideoThumbnail> requestVideoThumbnail(QString fileUrl);
    void edited();
    void recomputePrices(const QString &text);

    QString m_collection;
    QString m_box;
    int m_index = 0;
    bool m_loading = false;
    bool m_started = false;
    std::shared_ptr<drop_draft::Drop> m_drop;
    TierEditorTexts m_initial;
    QString m_supplyWarning;
    // The colour the bar shows before the tier has one of its own.
    QString m_shownTagColor;
    bool m_saveFailed = false;
    bool m_usdEntry = false;
    QString m_priceText;
    QString m_priceError;
    QString m_minimumBidError;
    bool m_saveQueued = false;
    QList<Song> m_onlineSongs;
    UploadProgressListModel *m_songUploads = nullptr;
    QList<SplitCandidate> m_splitResults;
    bool m_splitSearching = false;
    quint64 m_splitGeneration = 0;
    QTimer m_splitTimer;
    QString m_splitText;
    QPointer<QTimer> m_refill;
};

#pragma once
// The mint page: the profile's saved drafts and the one being edited, its
// drop details, its tiers with their minting fees and the total against the
// PLIM balance, and the mint button. Every change goes to the stored draft at
// once (through DraftWrites); the page shows what is stored.

#include "common/actions/minting/drop_submitter.h"
#include "common/models/drop_draft.h"
#include "common/services/drop_draft_store.h"
#include "pages/nfts/minting/minting_sheet_values.h"
#include "components/nfts/view_drop/collectible_page_tour.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// One tier of the draft as its row and its fee row show it.
struct MintTierRow {
    Q_GADGET
    QML_VALUE_TYPE(mintTierRow)
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString saleTypeLabel MEMBER saleTypeLabel CONSTANT)
    Q_PROPERTY(QString supply MEMBER supply CONSTANT)
    // "~Ᵽ 0.2000".
    Q_PROPERTY(QString feePlim MEMBER feePlim CONSTANT)
    Q_PROPERTY(QString feeUsd MEMBER feeUsd CONSTANT)

public:
    int index = 0;
    QString title;
    QString saleTypeLabel;
    QString supply;
    QString feePlim;
    QString feeUsd;
};

// One saved draft as the saved drafts sheet lists it.
struct SavedDraftRow {
    Q_GADGET
    QML_VALUE_TYPE(savedDraftRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    // The draft the page has loaded.
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)

public:
    QString name;
    QString description;
    bool selected = false;
};

class MintNFTScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    // The page's focus node: a tap on a bottom sheet the page opens moves the focus there.
    Q_PROPERTY(QQuickItem *unfocusNode READ unfocusNode WRITE setUnfocusNode)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool hasSavedDrafts READ hasSavedDrafts NOTIFY stateChanged)
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY draftChanged)
    Q_PROPERTY(QString dropName READ dropName NOTIFY draftChanged)
    Q_PROPERTY(QList<MintTierRow> tiers READ tiers NOTIFY draftChanged)
    Q_PROPERTY(QList<SavedDraftRow> savedDrafts READ savedDrafts NOTIFY stateChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY stateChanged)
    Q_PROPERTY(bool rateLoading READ rateLoading NOTIFY stateChanged)
    Q_PROPERTY(bool feesKnown READ feesKnown NOTIFY draftChanged)
    Q_PROPERTY(QString totalFeePlim READ totalFeePlim NOTIFY draftChanged)
    Q_PROPERTY(QString totalFeeUsd READ totalFeeUsd NOTIFY draftChanged)
    Q_PROPERTY(bool balanceKnown READ balanceKnown NOTIFY draftChanged)
    Q_PROPERTY(bool balanceSufficient READ balanceSufficient NOTIFY draftChanged)
    Q_PROPERTY(QString balanceLine READ balanceLine NOTIFY draftChanged)
    // The one-time tour: the saved drafts, the drop details, the tiers.
    Q_PROPERTY(CollectiblePageTour *tour READ tour CONSTANT)

public:
    explicit MintNFTScreenModel(QObject *parent = nullptr);
    ~MintNFTScreenModel() override;

    static QString routeName();
    bool loading() const { return m_loading; }
    bool hasSavedDrafts() const { return m_hasSavedDrafts; }
    bool hasDraft() const { return bool(m_drop); }
    QString dropName() const;
    QList<MintTierRow> tiers() const;
    QList<SavedDraftRow> savedDrafts() const;
    bool submitting() const { return m_submitter.isBusy(); }
    bool rateLoading() const { return m_rateLoading; }
    bool feesKnown() const;
    QString totalFeePlim() const;
    QString totalFeeUsd() const;
    bool balanceKnown() const;
    bool balanceSufficient() const;
    QString balanceLine() const;

    static inline const QString kTourFlag = QStringLiteral("seenMintNFTDropPageTour");
    // The mint page's tour shades lighter than the collectible pages'.
    static constexpr double kTourShadowOpacity = 0.3;
    static inline const QString kSavedDropsAnchor = QStringLiteral("savedDropsButton");
    static inline const QString kDropDetailsAnchor = QStringLiteral("dropDetailsButton");
    static inline const QString kTiersAnchor = QStringLiteral("tiersTitle");
    CollectiblePageTour *tour() const { return m_tour; }
    // The tour's steps for the page as it is now.
    QList<CollectiblePageTour::Step> tourSteps() const;

    QString boxName() const { return m_boxName; }
    QString profileKeyword() const { return m_profile; }
    std::shared_ptr<drop_draft::Drop> draft() const { return m_drop; }

    // The app bar's "SAVED DROPS": lists again and opens the sheet.
    QQuickItem *unfocusNode() const { return m_unfocusNode; }
    void setUnfocusNode(QQuickItem *node) { m_unfocusNode = node; }
    Q_INVOKABLE void showSavedDrops();
    // The sheet's rows: make a draft the loaded one, or delete it.
    Q_INVOKABLE QCoro::QmlTask selectSavedDrop(int index);
    Q_INVOKABLE QCoro::QmlTask deleteSavedDrop(int index);
    // The drop details row: the sheet, then its result stored.
    Q_INVOKABLE void openDropDetails();
    Q_INVOKABLE void addTier();
    Q_INVOKABLE void openTier(int index);
    Q_INVOKABLE void confirmDeleteTier(int index);
    Q_INVOKABLE void submit();

    // The steps behind the controls, awaitable for tests.
    QCoro::Task<void> initPageData();
    QCoro::Task<void> listDrafts(bool openSheet, bool toastWhenNone);
    QCoro::Task<void> selectDraft(int index);
    QCoro::Task<void> deleteDraft(int index);
    QCoro::Task<void> saveDropDetails(std::shared_ptr<drop_draft::DropDetails> details);
    QCoro::Task<void> addNewTier();
    QCoro::Task<void> deleteTier(int index);
    QCoro::Task<void> refreshDrop();
    QCoro::Task<void> send();
    // Asks for the fee of every tier whose sale type or supply changed
    // since its last quote.
    void requestFees();

    // The sheet's result (DropDetailsEditDropupModel) as a record.
    static std::shared_ptr<drop_draft::DropDetails> detailsFromResult(const QVariant &result);

Q_SIGNALS:
    void stateChanged();
    void draftChanged();
    // The page tour may start (no saved drafts, or the sheet closed).
    void tourCheckRequested();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    QPointer<QQuickItem> m_unfocusNode;
    bool mounted() const { return isInitialized() && !isDisposed(); }
    QCoro::Task<void> quoteFee(int index, QString saleType, qint64 supply, QString tierText);
    QCoro::Task<void> openSavedDropsSheet();
    QCoro::Task<void> runDropDetailsSheet();
    QCoro::Task<void> openTierEditor(int index);
    void setDraft(std::shared_ptr<drop_draft::Drop> drop);
    void info(const QString &title, const QString &message, int ms = 3000) const;

    QString m_profile;
    QString m_boxName;
    std::shared_ptr<drop_draft::Drop> m_drop;
    QList<DropDraftStore::Entry> m_saved;
    bool m_hasSavedDrafts = false;
    bool m_loading = false;
    bool m_rateLoading = false;
    QHash<int, QString> m_quoted;
    quint64 m_feeGeneration = 0;
    DropSubmitter m_submitter;
    CollectiblePageTour *m_tour;
};

#pragma once
// The perk sheet (visible title and description, locked content with an
// optional locked file sent as an "ipfs://" link, the gating) and the gating
// sheet (the drop's tiers and outside Hedera tokens whose holders may open
// the perk). Both work on copies: nothing reaches the tier until "Save Perk",
// and the tier editor then stores the perk.

#include "components/profile/upload_dropups/upload_sheet_model.h"
#include "pages/nfts/minting/minting_sheet_values.h"

#include <QStringList>
#include <QList>
#include <QtQml/qqmlregistration.h>

class UnlockablePerkEditDropupModel : public UploadSheetModel {
    Q_OBJECT
    QML_ELEMENT
    // The perk's record (a PerkRecord); anything else for a new one.
    Q_PROPERTY(QVariant perk READ perkValue WRITE setPerkValue NOTIFY perkChanged)
    Q_PROPERTY(int tierIndex READ tierIndex WRITE setTierIndex NOTIFY perkChanged)
    Q_PROPERTY(int perkIndex READ perkIndex WRITE setPerkIndex NOTIFY perkChanged)
    // The names of the drop's tiers in order (a tier's index is its place), for the gating sheet.
    Q_PROPERTY(QStringList tiers READ tiers WRITE setTiers NOTIFY perkChanged)
    Q_PROPERTY(QString initialTitle READ initialTitle NOTIFY perkChanged)
    Q_PROPERTY(QString initialDescription READ initialDescription NOTIFY perkChanged)
    Q_PROPERTY(QString initialLockedContent READ initialLockedContent NOTIFY perkChanged)
    Q_PROPERTY(QString lockedFileUrl READ lockedFileUrl NOTIFY formChanged)
    Q_PROPERTY(bool uploading READ uploading NOTIFY formChanged)
    Q_PROPERTY(QList<int> gatedTierIndices READ gatedTierIndices NOTIFY formChanged)
    Q_PROPERTY(QStringList gatedExternalTokenIds READ gatedExternalTokenIds NOTIFY formChanged)

public:
    explicit UnlockablePerkEditDropupModel(QObject *parent = nullptr);

    PerkRecord perk() const { return m_perk; }
    void setPerk(PerkRecord perk);
    QVariant perkValue() const { return QVariant::fromValue(m_perk); }
    void setPerkValue(const QVariant &perk) { setPerk(perk.value<PerkRecord>()); }
    int tierIndex() const { return m_tierIndex; }
    void setTierIndex(int index);
    int perkIndex() const { return m_perkIndex; }
    void setPerkIndex(int index);
    QStringList tiers() const { return m_tiers; }
    void setTiers(const QStringList &tiers);
    QString initialTitle() const { return m_perk ? m_perk->visibleTitle : QString(); }
    QString initialDescription() const { return m_perk ? m_perk->visibleDescription : QString(); }
    QString initialLockedContent() const { return m_perk ? m_perk->lockedContent : QString(); }
    QString lockedFileUrl() const { return m_lockedFileUrl; }
    bool uploading() const { return m_uploading; }
    QList<int> gatedTierIndices() const { return m_gatedTiers; }
    QStringList gatedExternalTokenIds() const { return m_tokens; }

    // The locked content as the field holds it now; an upload's link is
    // added to it.
    Q_INVOKABLE void setLockedText(const QString &text) { m_lockedText = text; }
    Q_INVOKABLE void chooseLockedFile();
    Q_INVOKABLE void openLockedFile();
    Q_INVOKABLE void openGating();
    // Checks the three texts; when they pass, closes with the new perk (a
    // PerkEdit) and returns it; else returns nothing.
    Q_INVOKABLE QVariant save(QObject *content, const QString &title, const QString &description,
                              const QString &lockedContent);

    // The locked content after a new link: any earlier link removed, the
    // text trimmed, then an empty line and the link.
    static QString withLockedLink(const QString &text, const QString &previousLink, const QString &link);
    QCoro::Task<void> uploadLockedFile(SelectedFile file);
    // The gating sheet's result taken over.
    void takeGating(const PerkGating &result);

Q_SIGNALS:
    void perkChanged();
    void formChanged();
    // The locked content field's new text.
    void lockedContentReplaced(const QString &text);

protected:
    void initState(QObject *context) override;

private:
    QCoro::Task<void> openGatingSheet();
    void reset();

    PerkRecord m_perk;
    int m_tierIndex = 0;
    int m_perkIndex = -1;
    QStringList m_tiers;
    QString m_lockedFileUrl;
    QString m_lockedText;
    bool m_uploading = false;
    QList<int> m_gatedTiers;
    QStringList m_tokens;
};

// One tier of the drop as the gating sheet lists it.
struct GatingTierRow {
    Q_GADGET
    QML_VALUE_TYPE(gatingTierRow)
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    // The perk's own tier: always gated.
    Q_PROPERTY(bool own MEMBER own CONSTANT)
    Q_PROPERTY(bool gated MEMBER gated CONSTANT)

public:
    int index = 0;
    QString name;
    bool own = false;
    bool gated = false;
};

class UnlockablePerkGatingDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The names of the drop's tiers in order.
    Q_PROPERTY(QStringList tiers READ tiers WRITE setTiers NOTIFY changed)
    Q_PROPERTY(int currentTierIndex READ currentTierIndex WRITE setCurrentTierIndex NOTIFY changed)
    Q_PROPERTY(QList<int> gatedTierIndices READ gatedTierIndices WRITE setGatedTierIndices NOTIFY changed)
    Q_PROPERTY(QStringList gatedExternalTokenIds READ gatedExternalTokenIds WRITE setGatedExternalTokenIds NOTIFY changed)
    // The tiers' rows in order.
    Q_PROPERTY(QList<GatingTierRow> rows READ rows NOTIFY changed)
    // The tokens newest first, as the sheet lists them.
    Q_PROPERTY(QStringList shownTokenIds READ shownTokenIds NOTIFY changed)

public:
    explicit UnlockablePerkGatingDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    QStringList tiers() const { return m_tiers; }
    void setTiers(const QStringList &tiers);
    int currentTierIndex() const { return m_current; }
    void setCurrentTierIndex(int index);
    QList<int> gatedTierIndices() const;
    void setGatedTierIndices(const QList<int> &list);
    QStringList gatedExternalTokenIds() const { return m_tokens; }
    void setGatedExternalTokenIds(const QStringList &list);
    QStringList shownTokenIds() const;
    QList<GatingTierRow> rows() const;

    // The perk's own tier stays ticked.
    Q_INVOKABLE void toggleTier(int tierIndex);
    // True when the id was added (the field then empties).
    Q_INVOKABLE bool addToken(const QString &text);
    Q_INVOKABLE void removeToken(const QString &tokenId);
    Q_INVOKABLE void save(QObject *content);

    // The problem with an id, empty when it may be added.
    static QString tokenProblem(const QString &trimmed, const QStringList &present, bool *isError = nullptr);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    QStringList m_tiers;
    int m_current = 0;
    QList<int> m_gated;
    QStringList m_tokens;
};

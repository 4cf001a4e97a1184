/*
 * Keeps the editing state of two minting sheets: one for a perk's texts, locked file and gating,
 * and one for the gating itself. The perk sheet fills its working copies from the record it is
 * given, and hands its tiers and tokens to the gating sheet as arguments. That sheet closes with a
 * PerkGating, which takeGating() copies back. Saving the perk builds a new record and closes the
 * sheet with a PerkEdit. File choice, upload and the gating sheet run as coroutines, so their code
 * checks that the model still exists after each wait before touching it.
 */
#include "pages/nfts/minting/unlockable_perk_models.h"

#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/upload/upload_data.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_links.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/window_metrics.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

// Each index once, in the order given.
QList<int> distinctIndices(const QList<int> &list)
{
    QList<int> out;
    for (int v : list)
        if (!out.contains(v))
            out.append(v);
    return out;
}

} // namespace

// ---- perk sheet ----

UnlockablePerkEditDropupModel::UnlockablePerkEditDropupModel(QObject *parent) : UploadSheetModel(parent) {}

void UnlockablePerkEditDropupModel::initState(QObject *context)
{
    // The base is set up first. The reset then fills the gating even when no setter ran: with the
    // defaults, m_gatedTiers becomes {0}, which setTierIndex(0) alone would not do because it
    // returns early on an unchanged index.
    UploadSheetModel::initState(context);
    reset();
}

// Throws away unsaved gating and file changes and starts again from m_perk. A new perk is gated by
// its own tier and no tokens; an existing one brings its stored tiers, with repeats dropped, so
// {1, 1, 0} becomes {1, 0}. It must run after m_perk or m_tierIndex changes, since both feed the
// result.
void UnlockablePerkEditDropupModel::reset()
{
    m_lockedFileUrl = m_perk ? m_perk->lockedFileUrl.value_or(QString()) : QString();
    m_lockedText = initialLockedContent();
    if (!m_perk) {
        m_gatedTiers = {m_tierIndex};
        m_tokens.clear();
    } else {
        m_gatedTiers.clear();
        for (qint64 tier : m_perk->selectedUnlockableGatingTierIndices)
            if (!m_gatedTiers.contains(int(tier)))
                m_gatedTiers.append(int(tier));
        m_tokens = m_perk->selectedUnlockableGatingExternalTokenIds;
    }
    Q_EMIT formChanged();
}

void UnlockablePerkEditDropupModel::setPerk(PerkRecord perk)
{
    // The record is stored before reset() reads it, and perkChanged comes last so that the initial
    // texts and the form state already agree when bindings read them.
    m_perk = std::move(perk);
    reset();
    Q_EMIT perkChanged();
}

void UnlockablePerkEditDropupModel::setTierIndex(int index)
{
    if (m_tierIndex == index)
        return;
    m_tierIndex = index;
    // A new perk's gating is derived from the tier index, so it has to be rebuilt here. This makes
    // the order in which the sheet's perk and tierIndex are set irrelevant.
    reset();
    Q_EMIT perkChanged();
}

void UnlockablePerkEditDropupModel::setPerkIndex(int index)
{
    if (m_perkIndex == index)
        return;
    // The index is read in save() and has no part in the form's state, so no reset is needed and
    // edits survive.
    m_perkIndex = index;
    Q_EMIT perkChanged();
}

void UnlockablePerkEditDropupModel::setTiers(const QStringList &tiers)
{
    m_tiers = tiers;
    Q_EMIT perkChanged();
}

QString UnlockablePerkEditDropupModel::withLockedLink(const QString &text, const QString &previousLink,
                                                      const QString &link)
{
    QString kept = text.trimmed();
    if (!previousLink.isEmpty())
        kept.remove(previousLink);
    // An empty content still gets the blank line before the link.
    return kept.trimmed() + QStringLiteral("\n\n") + link;
}

void UnlockablePerkEditDropupModel::chooseLockedFile()
{
    QPointer<UnlockablePerkEditDropupModel> self(this);
    // The pointer is passed as a parameter because a coroutine keeps its parameters in its own
    // frame, while a lambda's captures die with the temporary lambda at the first wait. The user
    // may close the sheet while the dialog is open, hence the check afterwards.
    [](QPointer<UnlockablePerkEditDropupModel> self) -> QCoro::Task<void> {
        QObject *requester = self->dialogRequester();
        const std::optional<SelectedFile> file = co_await UploadData::selectFile(requester);
        if (self && file)
            co_await self->uploadLockedFile(*file);
    }(self);
}

// Uploads the file, then puts its link into the locked text and tells the field through
// lockedContentReplaced. A failed upload leaves the earlier link and text as they were. An empty
// path returns before the uploading flag is raised.
QCoro::Task<void> UnlockablePerkEditDropupModel::uploadLockedFile(SelectedFile file)
{
    if (file.localPath.isEmpty())
        co_return;
    QPointer<UnlockablePerkEditDropupModel> self(this);
    m_uploading = true;
    Q_EMIT formChanged();
    // Streamed from the disk as one part of the form.
    ApiMap form;
    form.set(QStringLiteral("file"), ApiFilePart::fromPath(file.localPath, file.storageName));
    const QString url = NFTEndpoints::uploadFileToNFTStorage();
    const ApiReply reply(co_await APIService::postRequest(url, true, form));
    if (!self)
        co_return;
    m_uploading = false;
    const QJsonValue cid = reply.data().toObject().value(QLatin1String("cid"));
    // Only a content id makes a link; a reply without one failed.
    if (!cid.isString() || cid.toString().trimmed().isEmpty()) {
        Q_EMIT formChanged();
        // A reply marked successful but without a content id has no error to show, so it gets the
        // stock text, as does a failure without a message. Otherwise the platform's own message is
        // shown.
        if (reply.success() || !reply.message().isValid())
            errorToast(QStringLiteral("Oops"), QStringLiteral("The locked file could not be stored. Please try again"));
        else
            errorToast(QStringLiteral("Oops"), reply.message());
        co_return;
    }
    const QString link = QStringLiteral("ipfs://") + cid.toString().trimmed();
    // The text is read after the upload, so what the user typed meanwhile through setLockedText()
    // is kept. This must come before m_lockedFileUrl is overwritten, as the old link is what gets
    // removed.
    const QString text = withLockedLink(m_lockedText, m_lockedFileUrl, link);
    m_lockedFileUrl = link;
    m_lockedText = text;
    Q_EMIT formChanged();
    Q_EMIT lockedContentReplaced(text);
}

void UnlockablePerkEditDropupModel::openLockedFile()
{
    if (!m_lockedFileUrl.isEmpty())
        Utils::launchUrlOnExternalApplication(this, m_lockedFileUrl);
}

void UnlockablePerkEditDropupModel::openGating() { openGatingSheet(); }

QCoro::Task<void> UnlockablePerkEditDropupModel::openGatingSheet()
{
    QPointer<UnlockablePerkEditDropupModel> self(this);
    const DropupWidget widget = DropupWidget::named(
        QStringLiteral("UnlockablePerkGatingDropupWidget"),
        {{QStringLiteral("tiers"), m_tiers},
         {QStringLiteral("currentTierIndex"), m_tierIndex},
         {QStringLiteral("gatedTierIndices"), QVariant::fromValue(gatedTierIndices())},
         {QStringLiteral("gatedExternalTokenIds"), m_tokens}});
    QObject *context = view() ? view() : this;
    // The sheet takes four fifths of the window, for example 640 of a height of 800.
    const double height = 0.8 * WindowMetrics::instance().windowSize().height();
    DropupOptions options;
    options.manipulateMobileBottomPlayerDisplay = false;
    const QVariant result = co_await DropupUtils::showDropup(widget, context, height, options);
    // A sheet closed without a PerkGating leaves the present gating untouched.
    if (self && result.canConvert<PerkGating>())
        self->takeGating(result.value<PerkGating>());
}

// Replaces the gating as a whole rather than merging it. With own tier 2 and a result of {0, 2,
// 1}, the own tier is taken out and put in front, giving {2, 0, 1}; it is added even if the result
// lacks it.
void UnlockablePerkEditDropupModel::takeGating(const PerkGating &result)
{
    QList<int> tiers;
    for (qint64 tier : result.tierIndices)
        if (!tiers.contains(int(tier)))
            tiers.append(int(tier));
    // The perk's own tier stays first.
    tiers.removeAll(m_tierIndex);
    tiers.prepend(m_tierIndex);
    m_gatedTiers = tiers;
    m_tokens = result.externalTokenIds;
    Q_EMIT formChanged();
}

QVariant UnlockablePerkEditDropupModel::save(QObject *content, const QString &title, const QString &description,
                                             const QString &lockedContent)
{
    const QString t = title.trimmed();
    const QString d = description.trimmed();
    const QString l = lockedContent.trimmed();
    QString problem;
    if (t.isEmpty())
        problem = QStringLiteral("Please enter visible title");
    else if (d.isEmpty())
        problem = QStringLiteral("Please enter visible description");
    else if (l.isEmpty())
        problem = QStringLiteral("Please enter locked content");
    // One problem is reported at a time, in the order of the fields. The sheet stays open and the
    // caller gets an invalid QVariant.
    if (!problem.isEmpty()) {
        infoToast(QStringLiteral("Error"), problem, 3000);
        return {};
    }
    // A fresh record is filled instead of changing m_perk, so whoever else holds the old record
    // sees no change.
    auto perk = std::make_shared<drop_draft::UnlockableContent>();
    perk->visibleTitle = t;
    perk->visibleDescription = d;
    perk->lockedContent = l;
    if (!m_lockedFileUrl.isEmpty())
        perk->lockedFileUrl = m_lockedFileUrl;
    for (int tier : m_gatedTiers)
        perk->selectedUnlockableGatingTierIndices.append(tier);
    perk->selectedUnlockableGatingExternalTokenIds = m_tokens;
    // An index of 0 or more names the perk being replaced; the default of -1 becomes an empty
    // optional, which marks a new perk.
    const QVariant result = QVariant::fromValue(
        PerkEdit{m_perkIndex >= 0 ? std::optional<int>(m_perkIndex) : std::nullopt, perk});
    DropupActions::close(QPointer<DropupRoute>(DropupActions::routeOf(content)), result);
    return result;
}

// ---- gating sheet ----

void UnlockablePerkGatingDropupModel::setTiers(const QStringList &tiers)
{
    m_tiers = tiers;
    Q_EMIT changed();
}

void UnlockablePerkGatingDropupModel::setCurrentTierIndex(int index)
{
    m_current = index;
    Q_EMIT changed();
}

QList<int> UnlockablePerkGatingDropupModel::gatedTierIndices() const
{
    // The perk's own tier first, whatever order the values were given in.
    QList<int> gated{m_current};
    for (int i : m_gated)
        if (i != m_current)
            gated.append(i);
    return gated;
}

void UnlockablePerkGatingDropupModel::setGatedTierIndices(const QList<int> &list)
{
    m_gated = distinctIndices(list);
    Q_EMIT changed();
}

void UnlockablePerkGatingDropupModel::setGatedExternalTokenIds(const QStringList &list)
{
    m_tokens = list;
    Q_EMIT changed();
}

QList<GatingTierRow> UnlockablePerkGatingDropupModel::rows() const
{
    // Taken once for all rows, and through the getter rather than m_gated, so that the own tier's
    // row shows as gated.
    const QList<int> gated = gatedTierIndices();
    QList<GatingTierRow> rows;
    for (qsizetype i = 0; i < m_tiers.size(); ++i)
        rows.append({int(i), m_tiers.at(i), i == m_current, gated.contains(int(i))});
    return rows;
}

QStringList UnlockablePerkGatingDropupModel::shownTokenIds() const
{
    // The reversal is for display; m_tokens itself stays in the order of adding, and that order is
    // what save() returns.
    QStringList shown(m_tokens.crbegin(), m_tokens.crend());
    return shown;
}

void UnlockablePerkGatingDropupModel::toggleTier(int tierIndex)
{
    // Unticking the own tier would have no effect on gatedTierIndices(), so the tap is ignored
    // without a signal.
    if (tierIndex == m_current)
        return;
    if (m_gated.contains(tierIndex))
        m_gated.removeAll(tierIndex);
    else
        m_gated.append(tierIndex);
    Q_EMIT changed();
}

// Expects text that is already trimmed, since the pattern is anchored at both ends and a stray
// space would fail it. "0.0.1234" passes, "0.0" and "0.0.12a" do not. Only a malformed id sets
// isError; an empty or repeated one is a milder notice.
QString UnlockablePerkGatingDropupModel::tokenProblem(const QString &trimmed, const QStringList &present, bool *isError)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+$"));
    if (isError)
        *isError = false;
    if (trimmed.isEmpty())
        return QStringLiteral("Please enter Token ID");
    if (!form.match(trimmed).hasMatch()) {
        if (isError)
            *isError = true;
        return QStringLiteral("Invalid token ID format. Please use the format 0.0.1234");
    }
    if (present.contains(trimmed))
        return QStringLiteral("Token already added");
    return {};
}

bool UnlockablePerkGatingDropupModel::addToken(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool error = false;
    const QString problem = tokenProblem(trimmed, m_tokens, &error);
    if (!problem.isEmpty()) {
        // The message needs a live sheet, but the refusal does not: false is returned either way
        // and the list stays unchanged.
        if (isInitialized() && !isDisposed())
            SnackBarHelper::showTemplatedSnackbar(error ? SnackBarType::typeError() : SnackBarType::typeInfo(),
                                                  QStringLiteral("Oops"), problem, 3000);
        return false;
    }
    m_tokens.append(trimmed);
    Q_EMIT changed();
    return true;
}

void UnlockablePerkGatingDropupModel::removeToken(const QString &tokenId)
{
    if (m_tokens.removeAll(tokenId) > 0)
        Q_EMIT changed();
}

void UnlockablePerkGatingDropupModel::save(QObject *content)
{
    // Widened to qint64 because PerkGating holds its tiers so. Going through the getter puts the
    // own tier in the result.
    QList<qint64> tiers;
    for (int tier : gatedTierIndices())
        tiers.append(tier);
    DropupActions::close(QPointer<DropupRoute>(DropupActions::routeOf(content)),
                         QVariant::fromValue(PerkGating{tiers, m_tokens}));
}

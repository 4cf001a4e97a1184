/*
 * Backs three panels of a collectible's page: the paged list of owners, the relist-all panel and
 * the ticket event panel. For the list, a new tier resets the pager and queues a first load for
 * after the frame; loadNext() then claims a page, awaits the reply and appends the rows the pager
 * reports as fresh. The pager's generation and its current-page check tie queued callbacks and
 * replies to the tier that asked. Rows are rebuilt on each read against the signed-in account, and
 * row actions address owners by index. Selling one serial and relisting all both go through
 * ResellNFTDropupModel::open().
 */
#include "components/nfts/view_drop/tier_widgets/owner_models.h"

#include "common/models/collectible_values.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "ff/nav/nav_request.h"
#include "common/actions/api/global_api_actions.h"
#include "common/notifiers/app_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/platform_config.h"
#include "common/utils/dropup_utils.h"
#include "common/services/api_error_messages.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_links.h"
#include "components/nfts/view_drop/collectible_market.h"
#include "components/nfts/view_drop/collectible_requests.h"
#include "common/utils/snack_bar_helper.h"
#include "components/nfts/view_drop/tier_widgets/resell_sheet_model.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"

#include <QPointer>
#include <limits>
#include <QUrl>

namespace {

// A missing key, a null and a number all come back as an empty string, so callers need test
// nothing but isEmpty().
QString textOf(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

QString signedInAccount()
{
    return UserSession::instance().profile().hederaAccountId;
}

// Links from replies open only over https.
bool isSecureLink(const QString &address)
{
    const QUrl url(address);
    // QUrl lower-cases the scheme, so "HTTPS" matches too. The host test turns away text such as
    // "https:page", which parses but names no server.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

NFTOwner NFTOwner::fromJson(const QJsonObject &json)
{
    // The values are matched to the fields by position. All six are strings, so a swapped pair
    // would still compile; keep this order equal to the field order of NFTOwner.
    return {textOf(json, "profilePhoto"), textOf(json, "profileName"),  textOf(json, "accountId"),
            textOf(json, "accountIdUrl"), textOf(json, "tokenId"),      textOf(json, "profileKeyword")};
}

NFTOwnerRow NFTOwnerRow::of(const NFTOwner &owner, bool isMine)
{
    // An empty path bypasses the formatter, so photoUrl stays "" for an owner without a photo.
    const QString photo = owner.profilePhoto.isEmpty() ? QString() : Formatters::imagePathToURL(owner.profilePhoto);
    return {owner.profileName, owner.accountId, owner.accountIdUrl, owner.tokenId, owner.profileKeyword, photo, isMine};
}

OwnersTabModel::OwnersTabModel(QObject *parent) : FFModel(parent)
{
    // The sell button follows the signed-in profile.
    connect(&UserSession::instance(), &UserSession::userProfileChanged, this, &OwnersTabModel::ownersChanged);
}

void OwnersTabModel::setNft(const Tier &nft)
{
    // m_tierSet lets the first assignment through even if it equals a default Tier. After that an
    // equal tier changes nothing, so rebinding the same value keeps the pages already loaded.
    if (m_tierSet && nft == m_tier)
        return;
    m_tier = nft;
    m_tierSet = true;
    // Pager, list and page count are all cleared before the first signal, so a slot that reads the
    // model back sees the new tier's empty state and not a mix of two tiers.
    m_pager.reset();
    m_owners.clear();
    m_totalPages = 1;
    Q_EMIT nftChanged();
    Q_EMIT ownersChanged();
    Q_EMIT loadingChanged();
    // Before initState() has run nothing is queued here; initState() queues the load for whichever
    // tier is set by then, which avoids asking twice.
    if (isInitialized() && !isDisposed())
        scheduleFirstLoad();
}

QList<NFTOwnerRow> OwnersTabModel::owners() const
{
    // The account is read on each call. Together with the constructor's connection this lets a
    // profile change update isMine without a new request.
    const QString mine = signedInAccount();
    QList<NFTOwnerRow> rows;
    // Without the isEmpty() test a signed-out user, whose account is "", would match an owner
    // whose reply carried no accountId.
    for (const NFTOwner &owner : m_owners)
        rows.append(NFTOwnerRow::of(owner, !mine.isEmpty() && owner.accountId == mine));
    return rows;
}

void OwnersTabModel::initState(QObject *) { scheduleFirstLoad(); }

void OwnersTabModel::scheduleFirstLoad()
{
    // A default Tier means that no collectible is bound yet; setNft() queues the load once one
    // arrives.
    if (m_tier == Tier())
        return;
    QPointer<OwnersTabModel> self(this);
    // The generation is taken now and compared when the callback runs. A callback whose generation
    // is no longer the pager's does nothing, and the QPointer covers a model destroyed before the
    // frame ends.
    const quint64 generation = m_pager.generation();
    FrameScheduler::afterFrame(
        [self, generation] {
            if (self && !self->isDisposed() && self->m_pager.generation() == generation)
                self->loadNext();
        },
        this);
}

void OwnersTabModel::loadMore()
{
    // A view may call this repeatedly near its end, so calls are dropped while a page is on its
    // way or once the last one has been accepted.
    if (m_pager.loading() || m_pager.atEnd())
        return;
    loadNext();
}

// Claims a page from the pager, posts for it and merges the reply. A claimed page that is still
// current must end in either accept() or fail(); keep that pairing when adding an exit after the
// await.
QCoro::Task<void> OwnersTabModel::loadNext()
{
    const std::optional<Pager::Page> page = m_pager.next();
    if (!page)
        co_return;
    QPointer<OwnersTabModel> self(this);
    Q_EMIT loadingChanged();
    // showEmpty is announced by ownersChanged but depends on loading() as well, so the signal is
    // needed here although the list has not changed.
    Q_EMIT ownersChanged();
    const ApiMap form{{QStringLiteral("token_id"), ApiValue(m_tier.tokenId)},
                      {QStringLiteral("max_supply"), ApiValue(m_tier.maxSupply)},
                      {QStringLiteral("page_num"), page->pageNumber},
                      {QStringLiteral("count"), page->pageSize}};
    // Straight on the shared client: an error reply's "logoutUser" is only
    // part of the refusal here, never acted on.
    const CollectibleRequestOutcome outcome =
        co_await CollectibleRequests::postForm(NFTEndpoints::getNFTOwnersByNFTId(), form);
    // The order of the tests matters: the model may have been destroyed during the await, so self
    // is checked before m_pager is touched. A page that is no longer current is left alone,
    // without fail() or a message.
    if (!self || self->isDisposed() || !m_pager.isCurrent(*page))
        co_return;
    // Any 2xx reply is read; its "success" is not examined.
    const bool answered = outcome.status >= 200 && outcome.status < 300;
    const std::optional<MarketPage> received = answered ? MarketPage::fromJson(outcome.body) : std::nullopt;
    // Two cases land here: a status outside 2xx, shown with the reply's own message, and a 2xx
    // body that MarketPage cannot read, shown with the default error text.
    if (!received) {
        m_pager.fail(*page);
        if (outcome.noReply)
            qWarning().noquote() << "Error with API request" << NFTEndpoints::getNFTOwnersByNFTId();
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              answered ? Utils::getDefaultDioExceptionErrorMessage() : outcome.replyMessage, 5000);
        Q_EMIT loadingChanged();
        Q_EMIT ownersChanged();
        co_return;
    }
    const QJsonArray &rows = received->results;
    // The total is 64-bit. Without the clamp 2147483648 would wrap to a negative int, and the
    // last-page test below would end the list after this page.
    m_totalPages = int(std::min<qint64>(received->totalPages, std::numeric_limits<int>::max()));
    QStringList ids;
    QList<NFTOwner> parsed;
    // parsed and ids grow in step, so position i means the same row in both. A row that is not an
    // object still takes its place, as an owner with empty fields.
    for (const QJsonValue &row : rows) {
        parsed.append(NFTOwner::fromJson(row.toObject()));
        ids.append(parsed.last().tokenId);
    }
    // The last argument marks the final page: with 3 pages in total, page 2 gives false and page 3
    // gives true. A total of 0 ends the list at page 1.
    const std::optional<Pager::Applied> applied = m_pager.accept(*page, ids, page->pageNumber >= m_totalPages);
    if (applied) {
        if (applied->replaces)
            m_owners.clear();
        // The fresh entries are positions in ids, which makes them valid positions in parsed.
        for (qsizetype i : applied->fresh)
            m_owners.append(parsed.at(i));
    }
    Q_EMIT loadingChanged();
    Q_EMIT ownersChanged();
}

void OwnersTabModel::openProfile(int index) const
{
    // The index comes from the view and may be out of date after the list was cleared, so its
    // range is tested before at() is called, which requires a valid index.
    if (index < 0 || index >= m_owners.size() || m_owners.at(index).profileKeyword.isEmpty())
        return;
    if (AppRouter *router = AppRouter::current())
        router->push(NavRequest::profile(m_owners.at(index).profileKeyword));
}

void OwnersTabModel::openAccount(QObject *context, int index) const
{
    if (index < 0 || index >= m_owners.size() || !isSecureLink(m_owners.at(index).accountIdUrl))
        return;
    Utils::launchUrlOnExternalApplication(context, m_owners.at(index).accountIdUrl);
}

void OwnersTabModel::openToken(int index) const
{
    if (index < 0 || index >= m_owners.size() || m_owners.at(index).tokenId.isEmpty())
        return;
    if (AppRouter *router = AppRouter::current())
        router->push(NavRequest::mintedCollectible(m_owners.at(index).tokenId));
}

QCoro::QmlTask OwnersTabModel::sell(QObject *context, int index) const
{
    // The caller gets a task in either case: with a null context open() finishes at once and shows
    // no sheet.
    if (index < 0 || index >= m_owners.size())
        return ResellNFTDropupModel::open(nullptr, {}, {}, false);
    return ResellNFTDropupModel::open(QPointer<QObject>(context), m_tier, m_owners.at(index).tokenId, false);
}

// ---- relist all ----

RelistAllNFTsModel::RelistAllNFTsModel(QObject *parent) : FFModel(parent)
{
    connect(&AppState::instance(), &AppState::nftConstantsChanged, this, &RelistAllNFTsModel::changed);
}

void RelistAllNFTsModel::setNft(const Tier &nft)
{
    if (nft == m_tier)
        return;
    m_tier = nft;
    Q_EMIT changed();
}

QString RelistAllNFTsModel::description() const
{
    return AppState::instance().nftConstantsValue().relistAllNFTsDescription;
}

bool RelistAllNFTsModel::hasDescription() const { return AppState::instance().nftConstants().has_value(); }

void RelistAllNFTsModel::initState(QObject *)
{
    // The result is not awaited; the panel is refreshed by nftConstantsChanged, connected in the
    // constructor.
    if (!AppState::instance().nftConstants())
        GlobalAPIActions::getNFTConstants();
}

QCoro::QmlTask RelistAllNFTsModel::relistAll(QObject *context)
{
    // The lambda captures nothing on purpose: parameters are kept in the coroutine's frame, while
    // captures would belong to the temporary lambda object, which is gone once the coroutine has
    // suspended.
    return [](QPointer<RelistAllNFTsModel> self, QPointer<QObject> context) -> QCoro::Task<void> {
        if (!self || self->m_sheetOpen)
            co_return;
        // Set before the first await, so a second tap finds it set and returns.
        self->m_sheetOpen = true;
        Q_EMIT self->sheetOpenChanged();
        co_await ResellNFTDropupModel::open(context, self->m_tier, QString(), true);
        // The model can be destroyed while the sheet is up, so self is tested again before the
        // flag is cleared.
        if (!self)
            co_return;
        self->m_sheetOpen = false;
        Q_EMIT self->sheetOpenChanged();
    }(this, QPointer<QObject>(context));
}

// ---- event panel ----

void NFTEventModel::setNft(const Tier &nft)
{
    if (nft == m_tier)
        return;
    m_tier = nft;
    Q_EMIT changed();
}

bool NFTEventModel::showViewTicket() const { return m_tier.isOwnedByMe; }

bool NFTEventModel::showShareScanUrl() const { return m_tier.isCreatedByMe; }

QString NFTEventModel::scanUrl() const { return PlatformConfig::origin() + m_tier.eventScanUrl; }

void NFTEventModel::viewTicket() const
{
    // A tier without a token id and one with an empty id are treated alike: there is no ticket
    // page to open.
    const QString tokenId = m_tier.tokenId.value_or(QString());
    if (tokenId.isEmpty())
        return;
    if (AppRouter *router = AppRouter::current())
        router->push(NavRequest::collectibleTickets(tokenId));
}

QCoro::QmlTask NFTEventModel::shareScanUrl(QObject *context) const
{
    // The url is worked out when the call is made and handed in by value, so a tier change
    // afterwards does not alter what is shared.
    return [](QPointer<QObject> context, QString url) -> QCoro::Task<void> {
        if (!context)
            co_return;
        const DropupWidget sheet =
            WhatsAppSmsShareDropupModel::widget(QStringLiteral("Share ticket scan url"), QString(), url);
        co_await DropupUtils::showDropup(sheet, context, 0.6 * WindowMetrics::instance().windowSize().height());
    }(QPointer<QObject>(context), scanUrl());
}

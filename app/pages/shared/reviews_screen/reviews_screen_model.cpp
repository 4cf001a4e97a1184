/*
 * Keeps the state of a paged review list and the header texts derived from its last landed page.
 * Opening starts two independent reads, the acting profile's keyword and the first page, and both
 * announce their result with replyChanged. Paging, deleting and posting all end in getReviews, the
 * last two through refresh, which restarts the pager first. Each coroutine rechecks that the model
 * still lives after a wait, before it touches a member.
 */
#include "pages/shared/reviews_screen/reviews_screen_model.h"

#include "common/utils/snack_bar_helper.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/session_utils.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/dropups/post_review_dropup/post_review_dropup_model.h"

#include <QPointer>
#include <QUrl>

using namespace MediaSheet;

QString ReviewsScreenModel::title() const
{
    return Formatters::capitalizeString(m_entityType) + QStringLiteral(" Reviews");
}

QString ReviewsScreenModel::entityName() const { return m_lastPage ? m_lastPage->entityName : QString(); }

QString ReviewsScreenModel::subtitle() const
{
    // An empty page stands in until the first reply, so the unset optional is not dereferenced.
    const ReviewsPage page = m_lastPage.value_or(ReviewsPage());
    if (m_entityType == QLatin1String("profile"))
        return Formatters::capitalizeString(page.artistAccountType);
    return QStringLiteral("by ") + page.artistName;
}

double ReviewsScreenModel::rating() const
{
    // No page yet and a page without an average both give 0.0.
    return m_lastPage ? m_lastPage->averageRating.value_or(0.0) : 0.0;
}

QString ReviewsScreenModel::countTextFor(std::optional<qint64> total)
{
    // This count only picks the word: 0 and 1,204 take "reviews", 1 takes "review". The number is
    // formatted from the total itself, so a missing one reaches the formatter as Undefined.
    const qint64 count = total.value_or(0);
    const QString word = (count > 1 || count == 0) ? QStringLiteral(" reviews") : QStringLiteral(" review");
    return Formatters::formatNumberWithCommas(total ? QJsonValue(*total) : QJsonValue(QJsonValue::Undefined)) + word;
}

QString ReviewsScreenModel::countText() const
{
    return countTextFor(m_lastPage ? m_lastPage->totalReviews : std::nullopt);
}

// Stays false until both the first page and the keyword are in, whichever comes first; hasReply()
// also guards the dereference of the last page.
bool ReviewsScreenModel::showLeaveReviewButton() const
{
    // Nobody is offered to review an entity of their own profile.
    return hasReply() && m_profileKeyword
           && m_lastPage->artistKeyword != *m_profileKeyword;
}

void ReviewsScreenModel::initState(QObject *)
{
    readProfileKeyword();
    refresh();
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("entity_type"), m_entityType}, {QStringLiteral("entity_id"), m_entityId.toVariant()}});
}

QCoro::Task<void> ReviewsScreenModel::readProfileKeyword()
{
    QPointer<ReviewsScreenModel> self(this);
    const QString keyword = co_await Utils::getActingProfileKeyword();
    if (!self || self->isDisposed())
        co_return;
    m_profileKeyword = keyword;
    // No page has landed here, but showLeaveReviewButton depends on the keyword and notifies
    // through this signal.
    Q_EMIT replyChanged();
}

void ReviewsScreenModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

QCoro::Task<void> ReviewsScreenModel::getReviews(Pager::Page page)
{
    QPointer<ReviewsScreenModel> self(this);
    setLoading(true);
    ApiMap query;
    query.set(QStringLiteral("model"), m_entityType);
    query.set(QStringLiteral("id"), ApiValue(m_entityId));
    query.set(QStringLiteral("count"), page.pageSize);
    query.set(QStringLiteral("offset"), page.offset);
    const ApiReply reply(co_await APIService::getRequest(ReviewEndpoints::reviews(), true, std::move(query)));
    if (!self || self->isDisposed())
        co_return;
    if (!reply.success()) {
        // A refresh has taken over: its own reply speaks.
        if (!m_list.fail(page))
            co_return;
        setLoading(false);
        reply.showErrorToast(5000);
        co_return;
    }
    ReviewsPage landed = ReviewsPage::fromJson(reply.map());
    // A refused page leaves everything as it was, the loading flag included, because after a
    // refresh that flag belongs to the newer request.
    if (!m_list.land(page, landed.reviews.value_or(QJsonArray())))
        co_return;
    setLoading(false);
    // Rebuilt from the whole list rather than appended to, so the rows match what the pager's list
    // kept.
    m_reviews.clear();
    for (const QJsonValue &review : m_list.items())
        m_reviews.append(Review::fromJson(review.toObject()));
    // The move empties the landed page, so it has to follow the reading of its reviews above.
    m_lastPage = std::move(landed);
    m_offset = page.offset;
    Q_EMIT replyChanged();
}

void ReviewsScreenModel::loadMoreData()
{
    // None while a page loads or after the last.
    if (const std::optional<Pager::Page> page = m_list.pager().next())
        getReviews(*page);
}

void ReviewsScreenModel::refresh()
{
    // The restart must come first: next() gives nothing during a load or after the last page, and
    // its result is dereferenced unchecked. The old rows stay in m_reviews until the new page
    // lands.
    m_list.restart();
    getReviews(*m_list.pager().next());
}

QCoro::Task<bool> ReviewsScreenModel::sendDelete(QJsonValue reviewId)
{
    QPointer<ReviewsScreenModel> self(this);
    // Encoding keeps the id one path segment: "a/b" is sent as "a%2Fb".
    const QString url = ReviewEndpoints::reviews() + QLatin1Char('/')
                        + QString::fromUtf8(QUrl::toPercentEncoding(idText(reviewId)));
    const ApiReply reply(co_await APIService::deleteRequest(url));
    if (!self || self->isDisposed())
        co_return reply.success();
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return false;
    }
    SnackBarHelper::showSuccess(reply.message(), 5000);
    // A deletion moves later reviews up one place, so with 24 shown, going on at offset 24 would
    // skip one. The reload is not awaited.
    refresh();
    co_return true;
}

QCoro::Task<bool> ReviewsScreenModel::deleteReview(QJsonValue reviewId)
{
    // The row's "Delete" is the whole gesture: the DELETE goes out at once.
    co_return co_await sendDelete(reviewId);
}

QCoro::QmlTask ReviewsScreenModel::deleteReviewTask(const QString &reviewId)
{
    // The values are parameters, not captures: the coroutine frame keeps its parameters, while
    // captures would die with the temporary lambda at the first suspension.
    return [](QPointer<ReviewsScreenModel> self, QJsonValue id) -> QCoro::Task<void> {
        if (self)
            co_await self->deleteReview(id);
    }(this, QJsonValue(reviewId));
}

QCoro::Task<void> ReviewsScreenModel::openPostReview()
{
    QPointer<ReviewsScreenModel> self(this);
    co_await DropupUtils::showDropup(PostReviewDropupModel::widget(m_entityType, m_entityId, m_entityJson, m_parentJson),
                                     FFModel::view(), 0.9 * windowHeight());
    // Posted or not, the list is read again.
    if (self && !self->isDisposed())
        self->refresh();
}

QCoro::QmlTask ReviewsScreenModel::openPostReviewTask()
{
    return [](QPointer<ReviewsScreenModel> self) -> QCoro::Task<void> {
        if (self)
            co_await self->openPostReview();
    }(this);
}

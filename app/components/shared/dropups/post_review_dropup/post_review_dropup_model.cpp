/*
 * Collects a star rating and a text and posts them as a review of the entity held by the base
 * class. The view sets the rating and edits the text through the controller, then starts the post
 * through the task wrapper. The post refuses a missing rating, gathers all fields before it
 * suspends, and afterwards relies on guarded pointers, since model and sheet may both be gone by
 * then.
 */
#include "components/shared/dropups/post_review_dropup/post_review_dropup_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/actions/api/global_api_actions.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include <QPointer>

using namespace MediaSheet;

// The controller is a child of the model, which therefore deletes it.
PostReviewDropupModel::PostReviewDropupModel(QObject *parent)
    : ReviewSubjectModel(parent), m_review(new TextEditingController(this))
{
}

QString PostReviewDropupModel::view() { return QStringLiteral("PostReviewDropupWidget"); }

DropupWidget PostReviewDropupModel::widget(const QString &entityType, const QJsonValue &entityId,
                                           const QJsonValue &entityJson, const QJsonValue &entityParentJSON)
{
    QVariantMap properties{{QStringLiteral("entityType"), entityType},
                           {QStringLiteral("entityId"), entityId.toVariant()}};
    // Only JSON objects are handed on; a null or undefined value leaves the property unset.
    if (entityJson.isObject())
        properties.insert(QStringLiteral("entityJson"), entityJson.toVariant());
    if (entityParentJSON.isObject())
        properties.insert(QStringLiteral("entityParentJSON"), entityParentJSON.toVariant());
    return DropupWidget::named(view(), properties);
}

// A screen view without parameters, as the sheet starts.
void PostReviewDropupModel::initState(QObject *) { FirebaseAnalyticsUtils::instance().logScreenView({}); }

void PostReviewDropupModel::setRating(int stars)
{
    // A rating can be changed but not taken back to 0, and choosing the same star again emits no
    // signal.
    if (stars < 1 || stars > 5 || stars == m_rating)
        return;
    m_rating = stars;
    Q_EMIT ratingChanged();
}

QCoro::QmlTask PostReviewDropupModel::postReviewTask()
{
    // The model goes in as a parameter, not a capture: parameters are copied into the coroutine
    // frame, while captures would die with the temporary lambda at the end of this statement.
    return [](QPointer<PostReviewDropupModel> self) -> QCoro::Task<void> {
        if (self)
            co_await self->postReview();
    }(this);
}

QCoro::Task<bool> PostReviewDropupModel::postReview()
{
    if (m_rating == 0) {
        SnackBarHelper::showInfo(QStringLiteral("Error"), QStringLiteral("Please set a rating"));
        co_return false;
    }
    // The flag is sent as true when either the parent or the entity carries it.
    const bool flag = isTrue(m_parentJson.toObject(), QStringLiteral("vidovor7"))
                      || isTrue(m_entityJson.toObject(), QStringLiteral("vidovor7"));
    ApiMap fields{
        {QStringLiteral("model"), m_entityType},
        {QStringLiteral("qid"), ApiValue(m_entityId)},
        {QStringLiteral("review"), m_review->text().trimmed()},
        {QStringLiteral("stars"), m_rating},
        {QStringLiteral("vidovor7"), flag},
    };
    // Other entity types are posted without a release id.
    if (m_entityType == QLatin1String("song"))
        fields.set(QStringLiteral("release_id"), ApiValue(GlobalAPIActions::releaseIdOf(m_entityJson, m_parentJson)));

    QPointer<PostReviewDropupModel> self(this);
    // The base class is named because this class's own static view() hides it and returns the
    // registered name instead.
    QPointer<DropupRoute> route(DropupActions::routeOf(FFModel::view()));
    // Noted before the request, since a route destroyed meanwhile also reads as null and would
    // look like a model used outside a sheet.
    const bool inSheet = route != nullptr;
    // Outside a sheet the living, undisposed model is enough to show a toast; inside one the sheet
    // must be open as well. The captured locals live in the coroutine frame, so the references
    // hold across the await.
    auto shown = [&] { return self && !self->isDisposed() && (!inSheet || DropupActions::isOpen(route)); };

    const ApiReply reply(co_await APIService::postRequest(ReviewEndpoints::reviews(), true, std::move(fields)));
    if (!reply.success()) {
        // The stars and the text stay, so the user can try again.
        if (shown())
            reply.showErrorToast(5000);
        co_return false;
    }
    if (shown())
        SnackBarHelper::showSuccess(QStringLiteral("Review posted successfully"), 5000);
    DropupActions::close(route);
    co_return true;
}

#include "components/shared/review_item/review_item_model.h"

#include "common/utils/formatters.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/async_action.h"
#include "ff/haptic_feedback.h"

#include <QPointer>

using namespace MediaSheet;

void ReviewItemModel::setEntityType(const QString &type)
{
    if (m_entityType == type)
        return;
    m_entityType = type;
    Q_EMIT reviewChanged();
}

void ReviewItemModel::setReview(const QVariant &review)
{
    const QJsonObject next = toObject(review);
    if (next == m_review)
        return;
    m_review = next;
    const QJsonValue path = m_review.value(QLatin1String("reviewer")).toObject().value(QLatin1String("sqr_path"));
    // No picture, or an empty path: the default artwork.
    m_avatarUrl = path.isString() && !path.toString().isEmpty() ? Formatters::imagePathToURL(path.toString())
                                                                 : QString();
    Q_EMIT reviewChanged();
}

QString ReviewItemModel::reviewerName() const
{
    return text(m_review.value(QLatin1String("reviewer")).toObject(), QStringLiteral("name"));
}

QString ReviewItemModel::entityLine() const
{
    const QJsonObject reviewed = m_review.value(QLatin1String("reviewed_entity")).toObject();
    if (reviewed.isEmpty())
        return QString();
    const QString type = text(reviewed, QStringLiteral("type"));
    if (type == m_entityType)
        return QString();
    QString name = text(reviewed, QStringLiteral("title"));
    if (reviewed.value(QLatin1String("title")).isNull() || !reviewed.contains(QLatin1String("title")))
        name = text(reviewed, QStringLiteral("name"));
    return Formatters::capitalizeString(type) + QStringLiteral(" \u00B7 ") + name;
}

QString ReviewItemModel::date() const
{
    const QJsonValue value = m_review.value(QLatin1String("date"));
    return value.isString() ? value.toString() : QString();
}

QString ReviewItemModel::reviewText() const
{
    const QString value = text(m_review, QStringLiteral("review"));
    return value.trimmed().isEmpty() ? QString() : value;
}

bool ReviewItemModel::canDelete() const
{
    return isTrue(m_review, QStringLiteral("isYourProfile")) || isTrue(m_review, QStringLiteral("isYourReview"))
           || isTrue(m_review, QStringLiteral("isYourSong"));
}

void ReviewItemModel::openReviewer() const
{
    NavRequest::profile(text(m_review.value(QLatin1String("reviewer")).toObject(), QStringLiteral("keyword"))).push();
}

void ReviewItemModel::tapDelete(const QJSValue &deleteAction)
{
    if (m_deleting)
        return;
    HapticFeedback::instance().lightImpact();
    setDeleting(true);
    QPointer<ReviewItemModel> self(this);
    AsyncAction::run(this, deleteAction, [self](bool) {
        if (self && !self->isDisposed())
            self->setDeleting(false);
    });
}

void ReviewItemModel::setDeleting(bool deleting)
{
    if (m_deleting == deleting)
        return;
    m_deleting = deleting;
    Q_EMIT deletingChanged();
}

/*
 * Presents one Review to QML as ready-made strings and flags. setReview and setEntityType emit
 * reviewChanged only on a real change, and the bound getters are then read again. The getters work
 * from m_review at each read, while the avatar URL is worked out once, in setReview.
 */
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

void ReviewItemModel::setReview(const Review &review)
{
    if (review == m_review)
        return;
    m_review = review;
    const QString &path = m_review.reviewerSquarePath;
    // No picture, or an empty path: the default artwork.
    m_avatarUrl = !path.isEmpty() ? Formatters::imagePathToURL(path) : QString();
    Q_EMIT reviewChanged();
}

QString ReviewItemModel::reviewerName() const
{
    return m_review.reviewerName;
}

QString ReviewItemModel::entityLine() const
{
    // With m_entityType "album", a review of the "song" named "Intro" gives "Song · Intro"; with
    // m_entityType "song" the line is empty.
    if (!m_review.hasReviewedEntity || m_review.reviewedType == m_entityType)
        return QString();
    return Formatters::capitalizeString(m_review.reviewedType) + QStringLiteral(" \u00B7 ") + m_review.reviewedName;
}

QString ReviewItemModel::date() const
{
    return m_review.date;
}

QString ReviewItemModel::reviewText() const
{
    const QString &value = m_review.text;
    // Trimming serves only the test, so the outer blanks of a real text are kept.
    return value.trimmed().isEmpty() ? QString() : value;
}

bool ReviewItemModel::canDelete() const
{
    return m_review.isYourProfile || m_review.isYourReview || m_review.isYourSong;
}

void ReviewItemModel::openReviewer() const
{
    NavRequest::profile(m_review.reviewerKeyword).push();
}

void ReviewItemModel::tapDelete(const QJSValue &deleteAction)
{
    // The tap stays live while the ring shows: a second tap deletes again.
    HapticFeedback::instance().lightImpact();
    setDeleting(true);
    // The callback can come after the model is destroyed, which the QPointer catches, or when it
    // is disposed but still allocated, which isDisposed() catches.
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

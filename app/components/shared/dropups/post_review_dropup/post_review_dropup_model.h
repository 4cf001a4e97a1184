#pragma once
// Rates an entity (song, album, playlist, profile or video) with one to five
// whole stars and an optional text and posts the review. The sheet closes
// itself after a post; a failure keeps the stars and the text.

#include "common/utils/sheet_presenter.h"
#include "components/shared/review_item/review_subject_model.h"
#include "ff/ff_model.h"
#include "ff/text_editing_controller.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonValue>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class PostReviewDropupModel : public ReviewSubjectModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextEditingController *reviewController READ reviewController CONSTANT)
    // 0 until a star is chosen, then 1 to 5.
    Q_PROPERTY(int rating READ rating WRITE setRating NOTIFY ratingChanged)

public:
    explicit PostReviewDropupModel(QObject *parent = nullptr);

    // The name its view is registered under (ReviewViews::install).
    static QString view();
    static DropupWidget widget(const QString &entityType, const QJsonValue &entityId, const QJsonValue &entityJson,
                               const QJsonValue &entityParentJSON);

    TextEditingController *reviewController() const { return m_review; }
    int rating() const { return m_rating; }
    // Whole stars, 1 to 5; anything else is refused.
    void setRating(int stars);

    // The "Post Review" button. True when the platform took the review.
    QCoro::Task<bool> postReview();
    Q_INVOKABLE QCoro::QmlTask postReviewTask();

Q_SIGNALS:
    void ratingChanged();

protected:
    void initState(QObject *) override;

private:
    TextEditingController *m_review;
    int m_rating = 0;
};

#pragma once
// The reviews of one song, album, playlist, profile or video, twelve at a
// time: the entity's name and artist, the average and the count, the list,
// posting a review of an entity that is not the user's own, and deleting
// the reviews the platform marks as the user's to delete.
//
// Pages are loaded by offset on the one pager. A refresh starts a new
// generation: the reply of a page asked for before it is dropped. A page that
// fails is asked for again by the next scroll; an empty page is the
// last, and a review already shown is not added twice. A deletion is
// confirmed first.

#include "common/models/review_values.h"
#include "common/utils/paged_json_list.h"
#include "components/shared/review_item/review_subject_model.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ReviewsScreenModel : public ReviewSubjectModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY configurationChanged)
    // A first page has come in.
    Q_PROPERTY(bool hasReply READ hasReply NOTIFY replyChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int offset READ offset NOTIFY replyChanged)
    Q_PROPERTY(QList<Review> reviews READ reviews NOTIFY replyChanged)
    Q_PROPERTY(QString entityName READ entityName NOTIFY replyChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY replyChanged)
    Q_PROPERTY(double rating READ rating NOTIFY replyChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY replyChanged)
    Q_PROPERTY(bool showLeaveReviewButton READ showLeaveReviewButton NOTIFY replyChanged)

public:
    static constexpr int kPageSize = 12;

    explicit ReviewsScreenModel(QObject *parent = nullptr) : ReviewSubjectModel(parent) {}


    // "Song Reviews", "Profile Reviews", ...
    QString title() const;
    bool hasReply() const { return m_lastPage.has_value(); }
    bool loading() const { return m_loading; }
    // The offset of the last page shown.
    int offset() const { return m_offset; }
    QList<Review> reviews() const { return m_reviews; }
    QJsonArray reviewList() const { return m_list.items(); }
    QString entityName() const;
    QString subtitle() const;
    double rating() const;
    QString countText() const;
    bool showLeaveReviewButton() const;
    // "0 reviews", "1 review", "1,204 reviews"; none counts as 0.
    static QString countTextFor(std::optional<qint64> total);

    // The scroll reached the end: the next page, unless one is loading or
    // the last one came.
    Q_INVOKABLE void loadMoreData();
    // Back to the first page, whatever is loading.
    Q_INVOKABLE void refresh();
    // Deletes the review at once and reloads the first page.
    QCoro::Task<bool> deleteReview(QJsonValue reviewId);
    Q_INVOKABLE QCoro::QmlTask deleteReviewTask(const QString &reviewId);
    // The post-review sheet; the first page reloads when it closes.
    QCoro::Task<void> openPostReview();
    Q_INVOKABLE QCoro::QmlTask openPostReviewTask();

Q_SIGNALS:
    void replyChanged();
    void loadingChanged();

protected:
    void initState(QObject *context) override;

private:
    QCoro::Task<void> readProfileKeyword();
    // Sends the DELETE; true when the platform deleted it.
    QCoro::Task<bool> sendDelete(QJsonValue reviewId);
    void setLoading(bool loading);
    QCoro::Task<void> getReviews(Pager::Page page);

    // The header of the last page shown.
    std::optional<ReviewsPage> m_lastPage;
    std::optional<QString> m_profileKeyword;
    int m_offset = 0;
    bool m_loading = false;
    PagedJsonList m_list{Pager::Kind::Offset, kPageSize, &PagedJsonList::plainId};
    // The list's reviews, read once per page that lands.
    QList<Review> m_reviews;
};

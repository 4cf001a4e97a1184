#pragma once
// One review of the reviews screen: who wrote it (a tap opens their
// profile), what it is about when that is not the screen's own entity, the
// stars, the date, the text, and "Delete" for a review the platform lets the
// user delete. While a deletion runs, further taps on "Delete" are ignored.

#include "ff/ff_model.h"

#include <QJSValue>
#include "common/models/review_values.h"

#include <QtQml/qqmlregistration.h>

class ReviewItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The screen's entity type word.
    Q_PROPERTY(QString entityType READ entityType WRITE setEntityType NOTIFY reviewChanged)
    Q_PROPERTY(Review review READ review WRITE setReview NOTIFY reviewChanged)
    // The id as text, as the removal's path takes it.
    Q_PROPERTY(QString reviewId READ reviewId NOTIFY reviewChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY reviewChanged)
    Q_PROPERTY(QString reviewerName READ reviewerName NOTIFY reviewChanged)
    // "Song · <title>" for a review of another kind of entity, else "".
    Q_PROPERTY(QString entityLine READ entityLine NOTIFY reviewChanged)
    Q_PROPERTY(double stars READ stars NOTIFY reviewChanged)
    Q_PROPERTY(QString date READ date NOTIFY reviewChanged)
    // The text as sent; "" when it is missing or only blanks.
    Q_PROPERTY(QString reviewText READ reviewText NOTIFY reviewChanged)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY reviewChanged)
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)

public:
    explicit ReviewItemModel(QObject *parent = nullptr) : FFModel(parent) {}

    QString entityType() const { return m_entityType; }
    void setEntityType(const QString &type);
    Review review() const { return m_review; }
    void setReview(const Review &review);
    QString reviewId() const { return m_review.idText(); }

    QString avatarUrl() const { return m_avatarUrl; }
    QString reviewerName() const;
    QString entityLine() const;
    double stars() const { return m_review.stars.value_or(0.0); }
    QString date() const;
    QString reviewText() const;
    bool canDelete() const;
    bool deleting() const { return m_deleting; }

    // The reviewer's profile.
    Q_INVOKABLE void openReviewer() const;
    // `deleteAction`: the screen's deletion of this review (it asks first);
    // nothing while one runs.
    Q_INVOKABLE void tapDelete(const QJSValue &deleteAction);

Q_SIGNALS:
    void reviewChanged();
    void deletingChanged();

protected:
    void initState(QObject *) override {}

private:
    void setDeleting(bool deleting);

    QString m_entityType;
    Review m_review;
    QString m_avatarUrl;
    bool m_deleting = false;
};

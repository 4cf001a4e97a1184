#pragma once
// Reviews as typed values, read once from the platform's reviews reply: one
// review of the list and the header the reply's first fields make.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One review as the review item reads it.
struct Review {
    Q_GADGET
    // The id as text, as it goes into the removal's path.
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(QString reviewerName MEMBER reviewerName)
    Q_PROPERTY(QString reviewerKeyword MEMBER reviewerKeyword)
    Q_PROPERTY(QString reviewerSquarePath MEMBER reviewerSquarePath)
    Q_PROPERTY(QString reviewedType MEMBER reviewedType)
    Q_PROPERTY(QString reviewedName MEMBER reviewedName)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString text MEMBER text)
    QML_VALUE_TYPE(reviewRow)

public:
    QJsonValue id;
    QString reviewerName;
    QString reviewerKeyword;
    QString reviewerSquarePath;
    // The entity reviewed: its type and its title (its name when it has no title).
    bool hasReviewedEntity = false;
    QString reviewedType;
    QString reviewedName;
    // None when absent or not a number (a number sent as text reads as the number).
    std::optional<double> stars;
    QString date;
    QString text;
    bool isYourProfile = false;
    bool isYourReview = false;
    bool isYourSong = false;

    // 5, 5.0 and "5" are one id.
    QString idText() const;
    bool operator==(const Review &) const = default;

    static Review fromJson(const QJsonObject &map);
};

// A page of the reviews reply.
struct ReviewsPage {
    // The reviews as they came: the list pages them by their ids.
    std::optional<QJsonArray> reviews;
    QString entityName;
    QString artistName;
    QString artistKeyword;
    QString artistAccountType;
    // None when absent or not a number.
    std::optional<double> averageRating;
    // A whole number or its digits as text; none for anything else.
    std::optional<qint64> totalReviews;

    static ReviewsPage fromJson(const QJsonObject &reply);
};

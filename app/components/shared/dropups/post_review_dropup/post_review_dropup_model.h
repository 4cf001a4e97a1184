#pragma once
// Rates an entity (song, album, playlist, profile or video) with one to five
// whole stars and an optional text and posts the review. The sheet closes
// itself after a post; a failure keeps the stars and the text.

#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"
#include "ff/text_editing_controller.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonValue>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class PostReviewDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString entityType READ entityType WRITE setEntityType NOTIFY configurationChanged)
    Q_PROPERTY(QVariant entityId READ entityIdValue WRITE setEntityId NOTIFY configurationChanged)
    // The entity's map and its whole listing; either may be absent.
    Q_PROPERTY(QVariant entityJson READ entityJsonValue WRITE setEntityJson NOTIFY configurationChanged)
    Q_PROPERTY(QVariant entityParentJSON READ entityParentJSONValue WRITE setEntityParentJSON
                   NOTIFY configurationChanged)
    Q_PROPERTY(TextEditingController *reviewController READ reviewController CONSTANT)
    // 0 until a star is chosen, then 1 to 5.
    Q_PROPERTY(int rating READ rating WRITE setRating NOTIFY ratingChanged)

public:
    explicit PostReviewDropupModel(QObject *parent = nullptr);

    // The name its view is registered under (ReviewViews::install).
    static QString view();
    static DropupWidget widget(const QString &entityType, const QJsonValue &entityId, const QJsonValue &entityJson,
                               const QJsonValue &entityParentJSON);

    QString entityType() const { return m_entityType; }
    void setEntityType(const QString &type);
    QJsonValue entityId() const { return m_entityId; }
    QVariant entityIdValue() const { return m_entityId.toVariant(); }
    void setEntityId(const QVariant &id);
    QVariant entityJsonValue() const { return m_entityJson.toVariant(); }
    void setEntityJson(const QVariant &json);
    QVariant entityParentJSONValue() const { return m_parentJson.toVariant(); }
    void setEntityParentJSON(const QVariant &json);
    TextEditingController *reviewController() const { return m_review; }
    int rating() const { return m_rating; }
    // Whole stars, 1 to 5; anything else is refused.
    void setRating(int stars);

    // The "Post Review" button. True when the platform took the review.
    QCoro::Task<bool> postReview();
    Q_INVOKABLE QCoro::QmlTask postReviewTask();

Q_SIGNALS:
    void configurationChanged();
    void ratingChanged();

protected:
    void initState(QObject *) override {}

private:
    QString m_entityType;
    QJsonValue m_entityId;
    QJsonValue m_entityJson;
    QJsonValue m_parentJson;
    TextEditingController *m_review;
    int m_rating = 0;
};

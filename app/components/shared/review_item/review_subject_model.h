#pragma once
// What the reviews screen and the post-review sheet are about: the entity's
// type word and id, and its map and whole listing when the opener has them,
// handed on as they came.

#include "ff/ff_model.h"

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ReviewSubjectModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reviews screen and the post-review sheet have their own models")
    Q_PROPERTY(QString entityType READ entityType WRITE setEntityType NOTIFY configurationChanged)
    Q_PROPERTY(QVariant entityId READ entityIdValue WRITE setEntityId NOTIFY configurationChanged)
    // The entity's map and its whole listing; either may be absent.
    Q_PROPERTY(QVariant entityJson READ entityJsonValue WRITE setEntityJson NOTIFY configurationChanged)
    Q_PROPERTY(QVariant entityParentJSON READ entityParentJSONValue WRITE setEntityParentJSON
                   NOTIFY configurationChanged)

public:
    using FFModel::FFModel;

    QString entityType() const { return m_entityType; }
    void setEntityType(const QString &type);
    QJsonValue entityId() const { return m_entityId; }
    QVariant entityIdValue() const { return m_entityId.toVariant(); }
    void setEntityId(const QVariant &id);
    QJsonValue entityJson() const { return m_entityJson; }
    QVariant entityJsonValue() const { return m_entityJson.toVariant(); }
    void setEntityJson(const QVariant &json);
    QJsonValue entityParentJSON() const { return m_parentJson; }
    QVariant entityParentJSONValue() const { return m_parentJson.toVariant(); }
    void setEntityParentJSON(const QVariant &json);

Q_SIGNALS:
    void configurationChanged();

protected:
    QString m_entityType;
    QJsonValue m_entityId;
    QJsonValue m_entityJson;
    QJsonValue m_parentJson;
};

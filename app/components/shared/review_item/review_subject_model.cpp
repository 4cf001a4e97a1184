/*
 * Holds the subject of a review as a type word and three JSON values converted from QVariant. Only
 * the type is compared before signalling; the other setters emit configurationChanged on each
 * call, even for an equal value.
 */
#include "components/shared/review_item/review_subject_model.h"

#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

void ReviewSubjectModel::setEntityType(const QString &type)
{
    if (m_entityType == type)
        return;
    m_entityType = type;
    Q_EMIT configurationChanged();
}

void ReviewSubjectModel::setEntityId(const QVariant &id)
{
    m_entityId = MediaSheet::toJson(id);
    Q_EMIT configurationChanged();
}

void ReviewSubjectModel::setEntityJson(const QVariant &json)
{
    m_entityJson = MediaSheet::toJson(json);
    Q_EMIT configurationChanged();
}

void ReviewSubjectModel::setEntityParentJSON(const QVariant &json)
{
    m_parentJson = MediaSheet::toJson(json);
    Q_EMIT configurationChanged();
}

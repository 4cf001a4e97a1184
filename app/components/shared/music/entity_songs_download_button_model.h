#pragma once
// The download button of a playlist or profile: a tap stores every playable
// song of the entity in the player's media cache, one after another, with a
// progress ring; once every song is stored the button becomes the
// "Available offline" mark. One run at a time per button; a run goes on
// when the screen closes, without toasts.

#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QtQml/qqmlregistration.h>

class EntitySongsDownloadButtonModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // "playlist" or "profile", its id and its JSON as the screen holds it.
    Q_PROPERTY(QString entityType READ entityType WRITE setEntityType NOTIFY entityChanged)
    Q_PROPERTY(QVariant entityId READ entityIdValue WRITE setEntityIdValue NOTIFY entityChanged)
    Q_PROPERTY(QVariant entityJSON READ entityJSONValue WRITE setEntityJSONValue NOTIFY entityChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(bool downloading READ downloading NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(bool allDownloaded READ allDownloaded NOTIFY stateChanged)
    // The border's width for a ring width: half of it while no progress
    // shows, 0.5 while downloading, 0 after a run that left songs uncached.
    Q_PROPERTY(double borderFactor READ borderFactor NOTIFY stateChanged)

public:
    explicit EntitySongsDownloadButtonModel(QObject *parent = nullptr);

    QString entityType() const { return m_entityType; }
    void setEntityType(const QString &type);
    QJsonValue entityId() const { return m_entityId; }
    void setEntityId(const QJsonValue &id);
    QJsonObject entityJSON() const { return m_entityJSON; }
    void setEntityJSON(const QJsonObject &json);
    // The view's values, as it has them.
    QVariant entityIdValue() const { return m_entityId.toVariant(); }
    void setEntityIdValue(const QVariant &id);
    QVariant entityJSONValue() const { return m_entityJSON.toVariantMap(); }
    void setEntityJSONValue(const QVariant &json);

    QString message() const { return m_message; }
    bool downloading() const { return m_downloading; }
    double progress() const { return m_progress; }
    bool allDownloaded() const { return m_allDownloaded; }
    double borderFactor() const;

    Q_INVOKABLE QCoro::QmlTask tap();
    QCoro::Task<void> download();
    QCoro::Task<void> checkIfAllDownloaded();

Q_SIGNALS:
    void entityChanged();
    void stateChanged();

protected:
    void initState(QObject *) override;

private:
    void toast(const QVariantMap &kind, const QString &title, const QString &message);
    bool hasEntityId() const { return m_entityId.isDouble() || (m_entityId.isString() && !m_entityId.toString().isEmpty()); }

    QString m_entityType;
    QJsonValue m_entityId;
    QJsonObject m_entityJSON;
    QString m_message;
    bool m_downloading = false;
    double m_progress = 0;
    double m_step = 0;
    bool m_allDownloaded = false;
    bool m_started = false;
};

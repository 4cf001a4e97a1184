#pragma once
// One visual of a collectible (a large item or a thumbnail) and what it
// shows: an image, a video or the default picture. A known image or video
// extension decides at once; other addresses are asked for their content
// type with a HEAD request that carries no token. A changed visual or
// default image decides again; an older answer is dropped.

#include "common/models/collectible_values.h"
#include "ff/ff_model.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DropVisualItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CollectibleVisual visual READ visual WRITE setVisual NOTIFY inputChanged)
    Q_PROPERTY(QString defaultImage READ defaultImage WRITE setDefaultImage NOTIFY inputChanged)
    // A thumbnail reads the small picture first and never shows a placeholder address.
    Q_PROPERTY(bool thumbnail READ thumbnail WRITE setThumbnail NOTIFY inputChanged)

    Q_PROPERTY(bool isLoading READ isLoading NOTIFY kindChanged)
    Q_PROPERTY(bool isImage READ isImage NOTIFY kindChanged)
    Q_PROPERTY(bool isVideo READ isVideo NOTIFY kindChanged)
    // The address shown as image or video; "" shows the default picture.
    Q_PROPERTY(QString mediaUrl READ mediaUrl NOTIFY kindChanged)

public:
    explicit DropVisualItemModel(QObject *parent = nullptr) : FFModel(parent) {}

    CollectibleVisual visual() const { return m_visual; }
    void setVisual(const CollectibleVisual &visual);
    QString defaultImage() const { return m_defaultImage; }
    void setDefaultImage(const QString &image);
    bool thumbnail() const { return m_thumbnail; }
    void setThumbnail(bool value);

    bool isLoading() const { return m_isLoading; }
    bool isImage() const { return m_isImage; }
    bool isVideo() const { return m_isVideo; }
    bool isSvg() const;
    QString mediaUrl() const { return m_mediaUrl; }

    // The address examined: the default image, else the visual's address (a
    // thumbnail: its small picture when it has one).
    QString address() const;
    QCoro::Task<void> examine();

Q_SIGNALS:
    void inputChanged();
    void kindChanged();

protected:
    void initState(QObject *context) override;

private:
    void restart();

    CollectibleVisual m_visual;
    QString m_defaultImage;
    bool m_thumbnail = false;
    bool m_started = false;
    bool m_isLoading = true;
    bool m_isImage = false;
    bool m_isVideo = false;
    QString m_mediaUrl;
    int m_generation = 0;
};

#pragma once
// The gallery's two sheets: a video's new title, and one photo made the
// signed-in user's profile picture.

#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class GalleryMediaTitleEditDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit GalleryMediaTitleEditDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString view() { return QStringLiteral("GalleryMediaTitleEditDropupWidget"); }
    // `onUpdated` runs after a title was saved, before the sheet closes.
    static DropupWidget widget(const QJsonObject &item, const QVariant &onUpdated);
    // The field's text at start: the item's title, or empty.
    Q_INVOKABLE static QString initialTitle(const QVariant &item);

    // Sends the trimmed title; an empty one is refused here. On success the
    // callback, the platform's message, then the sheet closes.
    static QCoro::Task<bool> save(QPointer<DropupRoute> sheet, QObject *context, QJsonObject item, QString text,
                                  QVariant onUpdated);
    Q_INVOKABLE QCoro::QmlTask save(QObject *content, const QVariant &item, const QString &text, const QVariant &onUpdated);

protected:
    void initState(QObject *) override {}
};

class SetGalleryPhotoAsProfilePictureDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SetGalleryPhotoAsProfilePictureDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString view() { return QStringLiteral("SetGalleryPhotoAsProfilePictureDropupWidget"); }
    static DropupWidget widget(const QJsonValue &photoId);

    // Asks the platform to make the photo the picture. The platform decides
    // (a visitor's gallery too); on success the signed-in profile is read
    // again from the network and the sheet closes.
    static QCoro::Task<bool> setPicture(QPointer<DropupRoute> sheet, QJsonValue photoId);
    Q_INVOKABLE QCoro::QmlTask setPicture(QObject *content, const QVariant &photoId);
    Q_INVOKABLE void cancel(QObject *content);

protected:
    void initState(QObject *) override {}
};

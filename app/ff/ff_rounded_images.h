#pragma once
// Rounded pictures for the software renderer, which has no shaders to round
// an image as it draws it: the picture is loaded, cropped to the item's shape
// (as Image.PreserveAspectCrop shows it) and given transparent rounded
// corners once, off the UI thread, by the image provider "ffrounded";
// FFRoundedImage asks FFRoundedImages.source() for its address there.
//
// The provider reads http(s) addresses with a network manager of its own (no
// credentials: pictures come from media hosts), and qrc: and file: ones from
// disk; nothing else.

#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class FFRoundedImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char *kName = "ffrounded";
    // `id` is "<radius as a fraction of the width>/<the picture's address, base64url>".
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The picture of `bytes` scaled to cover `size` (its own size when
    // invalid), centred, cropped to it, its corners rounded with a radius of
    // `radiusFraction` of its width; null when it does not decode.
    static QImage roundedCover(const QByteArray &bytes, const QSize &size, qreal radiusFraction);
};

class FFRoundedImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static FFRoundedImages &instance();
    static FFRoundedImages *create(QQmlEngine *engine, QJSEngine *);
    // Installs the provider on `engine` if it has none yet.
    static void install(QQmlEngine *engine);

    // The provider's address of `url` drawn `width` wide with corners of
    // `radius`, for the item `asking` (the provider is installed on its
    // engine: one instance serves every engine); empty for an empty or
    // unreadable address.
    Q_INVOKABLE QString source(QObject *asking, const QUrl &url, qreal radius, qreal width) const;
    static QString sourceOf(const QUrl &url, qreal radius, qreal width);
    // The provider's address back to the picture's and its radius fraction.
    static bool parse(const QString &id, QUrl *url, qreal *radiusFraction);

private:
    FFRoundedImages() = default;
};

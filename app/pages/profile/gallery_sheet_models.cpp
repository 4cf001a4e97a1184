/*
 * Carries out two gallery sheets: one posts a new title for a video, the other asks the server to
 * make a photo the profile picture. For each sheet the QML overload finds the route from its
 * content item and passes it to a static coroutine, which posts the form and gives true only after
 * a successful reply. The route travels as a QPointer because the user may close the sheet while
 * the request is out, so a failure toast is shown only if the sheet is still open.
 */
#include "pages/profile/gallery_sheet_models.h"

#include "common/actions/api/global_api_actions.h"
#include "common/models/profile_values.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/haptic_feedback.h"

#include <QUrl>

namespace {

// Ids arrive as a number or as text. A number goes through toInteger() so that it is written in
// plain digits, 12345678 as "12345678"; a null or absent id gives empty text.
QString galleryIdText(const QJsonValue &id)
{
    if (id.isDouble())
        return QString::number(id.toInteger());
    return id.toVariant().toString();
}

} // namespace

DropupWidget GalleryMediaTitleEditDropupModel::widget(const QJsonObject &item, const QVariant &onUpdated)
{
    return DropupWidget::named(view(), {{QStringLiteral("item"), item.toVariantMap()}, {QStringLiteral("onUpdated"), onUpdated}});
}

QString GalleryMediaTitleEditDropupModel::initialTitle(const QVariant &item)
{
    // Only a title that is text is taken over; a null, absent or numeric one starts the field
    // empty.
    const QJsonValue title = jsonObjectOf(item).value(QLatin1String("title"));
    return title.isString() ? title.toString() : QString();
}

// The arguments are taken by value because the coroutine outlives the call that started it and
// reads them again after the request.
QCoro::Task<bool> GalleryMediaTitleEditDropupModel::save(QPointer<DropupRoute> sheet, QObject *context, QJsonObject item,
                                                         QString text, QVariant onUpdated)
{
    // The context may be destroyed while the request is out, so it is tracked here and read again
    // only when the callback runs.
    QPointer<QObject> guard(context);
    const QString title = text.trimmed();
    if (title.isEmpty()) {
        if (DropupActions::isOpen(sheet))
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                                  QStringLiteral("Title cannot be empty"), 3000);
        co_return false;
    }
    // The id is percent-encoded so that it stays one path segment: "a/b" becomes "a%2Fb".
    const QString url = ProfileEndpoints::galleryVideo() + QLatin1Char('/')
                        + QString::fromUtf8(QUrl::toPercentEncoding(galleryIdText(item.value(QLatin1String("id")))));
    const ApiMap form{{QStringLiteral("title"), title}};
    const ApiReply reply(co_await APIService::postRequest(url, true, form));
    if (!reply.success()) {
        if (DropupActions::isOpen(sheet))
            reply.showErrorToast(5000);
        co_return false;
    }
    // Awaited, so the opener has finished its own update before the toast appears and the sheet
    // closes.
    co_await DropupActions::awaitCallback(guard.data(), onUpdated);
    if (DropupActions::isOpen(sheet))
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 3000);
    DropupActions::close(sheet);
    co_return true;
}

// The content item serves twice: to find the sheet's route and as the context of the callback.
QCoro::QmlTask GalleryMediaTitleEditDropupModel::save(QObject *content, const QVariant &item, const QString &text,
                                                      const QVariant &onUpdated)
{
    HapticFeedback::instance().lightImpact();
    return save(QPointer<DropupRoute>(DropupActions::routeOf(content)), content, jsonObjectOf(item), text, onUpdated);
}

DropupWidget SetGalleryPhotoAsProfilePictureDropupModel::widget(const QJsonValue &photoId)
{
    return DropupWidget::named(view(), {{QStringLiteral("photoId"), photoId.toVariant()}});
}

QCoro::Task<bool> SetGalleryPhotoAsProfilePictureDropupModel::setPicture(QPointer<DropupRoute> sheet, QJsonValue photoId)
{
    const ApiMap form{{QStringLiteral("photo_id"), galleryIdText(photoId)}};
    const ApiReply reply(co_await APIService::postRequest(ProfileEndpoints::setGalleryPhotoAsProfilePicture(), true, form));
    if (!reply.success()) {
        if (DropupActions::isOpen(sheet))
            reply.showErrorToast(5000);
        co_return false;
    }
    // Not awaited: the sheet closes before the new picture arrives.
    GlobalAPIActions::getUserProfile(false);
    // Shown without asking whether the sheet is still open, unlike the failure toast: the picture
    // has changed even if the user has left the sheet.
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 3000);
    DropupActions::close(sheet);
    co_return true;
}

QCoro::QmlTask SetGalleryPhotoAsProfilePictureDropupModel::setPicture(QObject *content, const QVariant &photoId)
{
    HapticFeedback::instance().lightImpact();
    // Turned back into a JSON value so that galleryIdText() can tell a number from text.
    return setPicture(QPointer<DropupRoute>(DropupActions::routeOf(content)), QJsonValue::fromVariant(photoId));
}

void SetGalleryPhotoAsProfilePictureDropupModel::cancel(QObject *content)
{
    DropupActions::close(QPointer<DropupRoute>(DropupActions::routeOf(content)));
}

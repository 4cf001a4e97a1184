/*
 * Backs two share sheets with the same pair of helpers, one that copies a text to the clipboard
 * and one that hands it to the platform's share plugin. The models add only the wording, the
 * properties for their views and, for the entity sheet, an analytics event after a copy. Copying
 * needs the content item to find the sheet its toast belongs to; sharing does not, as its toast is
 * independent of a sheet. Neither path closes the sheet.
 */
#include "components/shared/dropups/share_dropup_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/haptic_feedback.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ShareSheetActions {

bool copyToClipboard(const QString &text, const QPointer<DropupRoute> &sheet, const std::function<void()> &afterCopy)
{
    HapticFeedback::instance().lightImpact();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    // Runs whether or not the sheet is open; only the toast below depends on that. A missing
    // clipboard returns earlier, so the callback is tied to an attempted copy.
    if (afterCopy)
        afterCopy();
    if (DropupActions::isOpen(sheet))
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                              QStringLiteral("Link copied to clipboard"), 3000);
    return true;
}

bool openShareSheet(const QString &text, const QString &subject)
{
    PluginRegistry *registry = PluginRegistry::instance();
    // A missing registry and an unregistered plugin end the same way, with false and no toast.
    auto *share = registry ? registry->get<SharePlugin>(QString::fromLatin1(NativePluginNames::kShare)) : nullptr;
    if (!share)
        return false;
    // There is no default branch, so a compiler with switch warnings on can point out an outcome
    // added later. A refusal leaves the switch and reaches the false at the end.
    switch (share->share(text, subject)) {
    case SharePlugin::Outcome::SheetOpened:
        return true;
    case SharePlugin::Outcome::Copied:
        // No share sheet on this desktop: the button still says what it did.
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                              QString::fromLatin1(kCopiedForSharingMessage), 3000);
        return true;
    case SharePlugin::Outcome::Refused:
        break;
    }
    return false;
}

} // namespace ShareSheetActions

QString ShareDropupModel::view() { return QStringLiteral("ShareDropupWidget"); }

DropupWidget ShareDropupModel::widget(const QString &entityType, const QString &entityName, const QString &link)
{
    // The name is only handed to the view; the shared text is built from the kind and the link.
    return DropupWidget::named(view(), {{QStringLiteral("entityType"), entityType},
                                   {QStringLiteral("entityName"), entityName},
                                   {QStringLiteral("link"), link}});
}

QString ShareDropupModel::displayWord(const QString &entityType)
{
    // The mapping is an exact match: "nft" reads "collectible", while "song" or "NFT" comes back
    // unchanged.
    return entityType == QLatin1String("nft") ? QStringLiteral("collectible") : entityType;
}

QString ShareDropupModel::titleText(const QString &entityType)
{
    return QStringLiteral("Share ") + displayWord(entityType);
}

QString ShareDropupModel::descriptionText(const QString &entityType)
{
    return QStringLiteral("Share this ") + displayWord(entityType)
        + QStringLiteral(" with someone directly using the link below");
}

QString ShareDropupModel::buttonLabelText(const QString &entityType)
{
    // Takes the kind word as it stands: "nft" gives "Share nft" here, while titleText gives "Share
    // collectible".
    return QStringLiteral("Share ") + entityType;
}

QString ShareDropupModel::shareText(const QString &entityType, const QString &link)
{
    // Built on the subject, so a change to its wording reaches the text too. For a song the first
    // line is the subject with a colon, and the link stands alone on the second.
    return shareSubject(entityType) + QStringLiteral(":\n") + link;
}

QString ShareDropupModel::shareSubject(const QString &entityType)
{
    return QStringLiteral("Check out this ") + entityType + QStringLiteral(" on Ondrix");
}

void ShareDropupModel::copyLink(QObject *content, const QString &entityType, const QString &link)
{
    // The event is logged from the callback, so it is skipped when there is no clipboard. The kind
    // is captured by value, which keeps the callback independent of the caller's string.
    ShareSheetActions::copyToClipboard(link, DropupActions::routeOf(content), [entityType] {
        FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("screen_name"), QStringLiteral("ShareDropupWidget")},
                                                          {QStringLiteral("description"), QStringLiteral("share_link_copied")},
                                                          {QStringLiteral("entity_type"), entityType}});
    });
}

void ShareDropupModel::shareLink(const QString &entityType, const QString &link)
{
    ShareSheetActions::openShareSheet(shareText(entityType, link), shareSubject(entityType));
}

QString WhatsAppSmsShareDropupModel::view() { return QStringLiteral("WhatsAppSmsShareDropupWidget"); }

DropupWidget WhatsAppSmsShareDropupModel::widget(const QString &title, const QString &message, const QString &url)
{
    // Title and message are for display in the view; copying and sharing use the address alone.
    return DropupWidget::named(view(), {{QStringLiteral("title"), title},
                                   {QStringLiteral("message"), message},
                                   {QStringLiteral("url"), url}});
}

void WhatsAppSmsShareDropupModel::copyUrl(QObject *content, const QString &url)
{
    // No callback is passed, so unlike copyLink this copy logs no analytics event.
    ShareSheetActions::copyToClipboard(url, DropupActions::routeOf(content));
}

void WhatsAppSmsShareDropupModel::shareUrl(const QString &url)
{
    // The subject is a fixed text and does not follow the title given to the sheet.
    ShareSheetActions::openShareSheet(url, shareSubject());
}

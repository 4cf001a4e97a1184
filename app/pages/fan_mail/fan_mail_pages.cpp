/*
 * Fills the shared ViewRegistry with the fan-mail views, all from the same QML module. Afterwards
 * the registry can look each one up by name.
 */
#include "pages/fan_mail/fan_mail_pages.h"

#include "ff/nav/view_registry.h"
#include "ff/qml_module.h"

namespace FanMailPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    // These two sheets are registered under the component's own name, whereas the screens below
    // use a name without the "Widget" ending.
    for (const char *view : {"NewConversationSearchDropupWidget", "DeleteConversationDropupWidget"})
        views.registerView(QString::fromLatin1(view), QString::fromLatin1(view), QmlModule::kPagesFanMail);
    views.registerView(QStringLiteral("FanmailChatHistoryScreen"), QStringLiteral("FanmailChatHistoryScreenWidget"),
                       QmlModule::kPagesFanMail);
    views.registerView(QStringLiteral("FanmailChatScreen"), QStringLiteral("FanmailChatScreenWidget"),
                       QmlModule::kPagesFanMail);
}

} // namespace FanMailPages

#include "pages/fan_mail/fan_mail_format.h"

#include "common/models/fan_mail_values.h"

#include "ff/nav/nav_request.h"

#include <QQmlEngine>

FanMailFormat *FanMailFormat::create(QQmlEngine *, QJSEngine *)
{
    static auto *instance = new FanMailFormat;
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

QString FanMailFormat::avatar(const QVariant &profile)
{
    return FanMailValues::avatarUrl(FanMailValues::objectFromVariant(profile).value(QLatin1String("image")).toString());
}

QString FanMailFormat::linkedText(const QString &body, const QString &linkColor)
{
    return FanMailValues::linkedHtml(body, linkColor);
}

QString FanMailFormat::historyRoute() { return NavRequest::fanmail().routeName; }

QString FanMailFormat::chatRoute() { return NavRequest::fanmailChat(QJsonValue(), QJsonValue()).routeName; }

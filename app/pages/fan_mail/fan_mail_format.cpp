/*
 * Small helpers for the fan-mail views, served from one shared object: conversions pass straight
 * to FanMailValues and FanMailProfile, and route names are read off NavRequest objects.
 */
#include "pages/fan_mail/fan_mail_format.h"

#include "common/models/fan_mail_values.h"

#include "ff/nav/nav_request.h"

#include <QQmlEngine>

FanMailFormat *FanMailFormat::create(QQmlEngine *, QJSEngine *)
{
    static auto *instance = new FanMailFormat;
    // Without this the QML engine could delete the object, while the static pointer would go on
    // handing it out.
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

FanMailProfile FanMailFormat::profile(const QVariant &json)
{
    return FanMailProfile::fromJson(FanMailValues::objectFromVariant(json));
}

QString FanMailFormat::linkedText(const QString &body, const QString &linkColor)
{
    return FanMailValues::linkedHtml(body, linkColor);
}

QString FanMailFormat::historyRoute() { return NavRequest::fanmail().routeName; }

// The request is built with null arguments only to read its route name.
QString FanMailFormat::chatRoute() { return NavRequest::fanmailChat(QJsonValue(), QJsonValue()).routeName; }

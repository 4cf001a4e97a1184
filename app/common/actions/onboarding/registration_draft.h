#pragma once
// The answers of a new account (name, e-mail, password, account type, ...)
// as they grow through the registration screens. They never travel in a route:
// the screen that hands them on keeps a copy here and passes only an opaque
// handle, which the next screen turns back into its own copy. A copy lives as
// long as the screen that handed it on, so every screen above that one can
// still read it, and the password leaves memory with the last of them.

#include "common/services/api_payload.h"

#include <QObject>
#include <QString>

#include <optional>

class RegistrationDrafts {
public:
    RegistrationDrafts() = delete;

    // The route parameter of the registration screens that carries the handle.
    static QString routeParameter() { return QStringLiteral("registrationDraft"); }

    // Keeps a copy of `answers` until `owner` is destroyed; returns its handle.
    static QString put(const ApiMap &answers, QObject *owner);
    // The answers kept under `handle`; none for an unknown or released one.
    static std::optional<ApiMap> find(const QString &handle);
    static void release(const QString &handle);
    static int count();
};

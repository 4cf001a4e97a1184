#pragma once
// Where the platform lives. The origin is a build setting that the
// environment can override at run time (tests and the demo point it at loopback).

#include <QString>

class PlatformConfig {
public:
    // HTTPS (or HTTP on loopback) origin without a trailing "/".
    // ONDRIX_PLATFORM_ORIGIN overrides the build setting.
    static QString origin();
    // WebSocket form of the origin: ONDRIX_PLATFORM_WS_ORIGIN, or the origin
    // with http→ws and https→wss.
    static QString webSocketOrigin();
    // Other outside hosts that are settings (video-service thumbnails, the
    // connectivity probe): ONDRIX_<NAME> overrides `fallback`.
    static QString setting(const char *name, const QString &fallback);
};

#pragma once
// Fixed tables shared by many screens. Every list and map is built afresh on
// each read, so a caller may change its copy freely.

#include "ff/nav/route_names.h"

#include <QColor>
#include <QJsonArray>
#include <QString>
#include <QStringList>

class DiscoverConstants {
public:
    // The nine standard discover filters ("title", "time", "ranking",
    // "includeNFTSongs", "includePromotedSongs", "includeFreeSongs", one with "subTitle").
    static QJsonArray dropDownFilters();
    // The seven discover tabs in display order ("title", "pathValue", "isStandardDiscoverTab").
    static QJsonArray allTabs();
    static QColor defaultMarkerColor() { return QColor::fromRgba(0xFF0FE0B1); }
    static QColor defaultPolygonBorderColor() { return QColor::fromRgba(0xFF0FE0B1); }
    // The marker colour at opacity 0.1 (alpha 26 of 255).
    static QColor defaultPolygonFillColor() { return QColor::fromRgba(0x1A0FE0B1); }
};

class FileExtensions {
public:
    // Extensions without the dot, in table order (some appear twice; "mng" is in both).
    static QStringList allImageExtensions();
    static QStringList allVideoExtensions();
};

class AllowedFileTypes {
public:
    static QStringList songFileExtensions()
    {
        return {QStringLiteral("flac"), QStringLiteral("wav"), QStringLiteral("aiff"), QStringLiteral("aif")};
    }
};

class ProfileLibraryTabs {
public:
    static QStringList allTabs();
};

class ScreenPathNames {
public:
    static QString BuyTokenScreen() { return RouteNames::buyToken(); }
    static QString KYCLevel2Screen() { return RouteNames::kycLevel2(); }
};

class TradePlimConstants {
public:
    static QString PlimTokenSymbol() { return QStringLiteral("PLIM"); }
};

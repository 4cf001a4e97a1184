/*
 * Splits the layout values into a static class for C++ callers and a QObject singleton that offers
 * them to QML under the name GlobalConstants. The singleton stores nothing: its getters forward to
 * the static functions of the same name, so both sides agree. Properties that depend on the window
 * share one change signal, while the font, the toast colours and the route list are CONSTANT.
 */
#pragma once
// Layout sizes and colours shared by many screens. The window-dependent ones are
// computed from WindowMetrics on every read: the window can cross the large/narrow
// line at any time, so never cache them.

#include "ff/nav/route_names.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>


// Holds no state, so there is nothing to construct or keep in step. A new window-dependent size
// needs a function here plus a property and a forwarding getter below, or QML will not see it.
class GlobalConstants {
public:
    // The desktop layout starts at this window width (logical pixels).
    static constexpr double kLargeScreenMinWidth = 1080.0;

    // Tests the width alone, so a 1200 x 1600 window is large even though it is taller than wide.
    static bool isLargeScreen();
    static bool isLandscapeMode();
    // Shortest side of the first top-level window above 600 logical pixels.
    static bool isTablet();

    static double pageLeftRightPadding();
    static double appBarTopPadding();
    static double appBarBottomPadding();
    // 56 plus an allowance: 86 in the large layout, 66 in the narrow one.
    static double appBarHeightWithAllowance();
    static double standardListingCardWidth();
    static double standardListingCardImageHeight();
    // The narrow layout has two heights, 174 in landscape and 154 otherwise; the large layout uses
    // 220 whatever the orientation.
    static double standardListingCardParentWrapperHeight();
    static double fanFeedListingCardParentWrapperHeight();
    static double standardListingCardBorderRadius();
    static double listingCardTitleIconDimensions();
    static double listingCardTitleFontSize();
    static double listingCardSubtitleFontSize();
    static double listingCardTitleSubTitleMargin();

    static QString primaryFontFamily() { return QStringLiteral("RocGrotesk"); }
    // The colour literals are in 0xAARRGGBB order, and the leading FF makes them opaque. fromRgba
    // keeps that alpha, whereas fromRgb would ignore it.
    static QColor infoToastColor() { return QColor::fromRgba(0xFF515A5A); }
    static QColor successToastColor() { return QColor::fromRgba(0xFF17202A); }
    static QColor errorToastColor() { return QColor::fromRgba(0xFFB03A2E); }
    static QColor greenToastColor() { return QColor::fromRgba(0xFF22C55D); }
    static QStringList fixedListOfScreensToHideMobileBottomPlayer()
    {
        // Holds what RouteNames::path returns, not the bare route name, so a lookup must compare
        // the same form.
        return {RouteNames::path(RouteNames::mobileVisualizer())};
    }
};

class QQmlEngine;
class QJSEngine;

// The same members for views, re-read whenever the window size or orientation changes.
class GlobalConstantsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(GlobalConstants)
    QML_SINGLETON
    Q_PROPERTY(bool isLargeScreen READ isLargeScreen NOTIFY layoutChanged)
    Q_PROPERTY(bool isLandscapeMode READ isLandscapeMode NOTIFY layoutChanged)
    Q_PROPERTY(bool isTablet READ isTablet NOTIFY layoutChanged)
    Q_PROPERTY(double pageLeftRightPadding READ pageLeftRightPadding NOTIFY layoutChanged)
    Q_PROPERTY(double appBarTopPadding READ appBarTopPadding NOTIFY layoutChanged)
    Q_PROPERTY(double appBarBottomPadding READ appBarBottomPadding NOTIFY layoutChanged)
    Q_PROPERTY(double appBarHeightWithAllowance READ appBarHeightWithAllowance NOTIFY layoutChanged)
    Q_PROPERTY(double standardListingCardWidth READ standardListingCardWidth NOTIFY layoutChanged)
    Q_PROPERTY(double standardListingCardImageHeight READ standardListingCardImageHeight NOTIFY layoutChanged)
    Q_PROPERTY(double standardListingCardParentWrapperHeight READ standardListingCardParentWrapperHeight NOTIFY layoutChanged)
    Q_PROPERTY(double fanFeedListingCardParentWrapperHeight READ fanFeedListingCardParentWrapperHeight NOTIFY layoutChanged)
    Q_PROPERTY(double standardListingCardBorderRadius READ standardListingCardBorderRadius NOTIFY layoutChanged)
    Q_PROPERTY(double listingCardTitleIconDimensions READ listingCardTitleIconDimensions NOTIFY layoutChanged)
    Q_PROPERTY(double listingCardTitleFontSize READ listingCardTitleFontSize NOTIFY layoutChanged)
    Q_PROPERTY(double listingCardSubtitleFontSize READ listingCardSubtitleFontSize NOTIFY layoutChanged)
    Q_PROPERTY(double listingCardTitleSubTitleMargin READ listingCardTitleSubTitleMargin NOTIFY layoutChanged)
    Q_PROPERTY(QString primaryFontFamily READ primaryFontFamily CONSTANT)
    Q_PROPERTY(QColor infoToastColor READ infoToastColor CONSTANT)
    Q_PROPERTY(QColor successToastColor READ successToastColor CONSTANT)
    Q_PROPERTY(QColor errorToastColor READ errorToastColor CONSTANT)
    Q_PROPERTY(QColor greenToastColor READ greenToastColor CONSTANT)
    Q_PROPERTY(QStringList fixedListOfScreensToHideMobileBottomPlayer READ fixedListOfScreensToHideMobileBottomPlayer CONSTANT)

public:
    static GlobalConstantsQml &instance();
    // The factory QML calls for the singleton. It ignores both engines, because the object belongs
    // to the process and not to one engine.
    static GlobalConstantsQml *create(QQmlEngine *, QJSEngine *);

    // The getters compute on each call, so a binding sees a new value only after layoutChanged has
    // made it read again.
    bool isLargeScreen() const { return GlobalConstants::isLargeScreen(); }
    bool isLandscapeMode() const { return GlobalConstants::isLandscapeMode(); }
    bool isTablet() const { return GlobalConstants::isTablet(); }
    double pageLeftRightPadding() const { return GlobalConstants::pageLeftRightPadding(); }
    double appBarTopPadding() const { return GlobalConstants::appBarTopPadding(); }
    double appBarBottomPadding() const { return GlobalConstants::appBarBottomPadding(); }
    double appBarHeightWithAllowance() const { return GlobalConstants::appBarHeightWithAllowance(); }
    double standardListingCardWidth() const { return GlobalConstants::standardListingCardWidth(); }
    double standardListingCardImageHeight() const { return GlobalConstants::standardListingCardImageHeight(); }
    double standardListingCardParentWrapperHeight() const { return GlobalConstants::standardListingCardParentWrapperHeight(); }
    double fanFeedListingCardParentWrapperHeight() const { return GlobalConstants::fanFeedListingCardParentWrapperHeight(); }
    double standardListingCardBorderRadius() const { return GlobalConstants::standardListingCardBorderRadius(); }
    double listingCardTitleIconDimensions() const { return GlobalConstants::listingCardTitleIconDimensions(); }
    double listingCardTitleFontSize() const { return GlobalConstants::listingCardTitleFontSize(); }
    double listingCardSubtitleFontSize() const { return GlobalConstants::listingCardSubtitleFontSize(); }
    double listingCardTitleSubTitleMargin() const { return GlobalConstants::listingCardTitleSubTitleMargin(); }
    // No change signal accompanies the values from here on, so they must stay the same for the
    // life of the process.
    QString primaryFontFamily() const { return GlobalConstants::primaryFontFamily(); }
    QColor infoToastColor() const { return GlobalConstants::infoToastColor(); }
    QColor successToastColor() const { return GlobalConstants::successToastColor(); }
    QColor errorToastColor() const { return GlobalConstants::errorToastColor(); }
    QColor greenToastColor() const { return GlobalConstants::greenToastColor(); }
    QStringList fixedListOfScreensToHideMobileBottomPlayer() const
    {
        return GlobalConstants::fixedListOfScreensToHideMobileBottomPlayer();
    }

Q_SIGNALS:
    // Carries no value and can fire without any size having changed: widening from 1200 to 1300
    // keeps the large layout, yet bindings are evaluated again.
    void layoutChanged();

private:
    // Private so that the object is made only by instance(): with a public default constructor QML
    // would build its own object instead of calling create().
    GlobalConstantsQml();
};

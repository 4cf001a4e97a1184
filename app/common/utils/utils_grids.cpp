/*
 * Works out how many listing cards fit the page area and how their cells are proportioned. The
 * column count comes from the width, the row count from the height, and their product is the
 * default number of listings. Both counts pass through one helper that keeps them usable before
 * the page has a size.
 */
#include "common/utils/utils_grids.h"

#include "common/constants/global_constants.h"
#include "ff/window_metrics.h"

#include <cmath>
#include <limits>

namespace {

double defaultListingItemWidth()
{
    return GlobalConstants::isLargeScreen() ? 160.0 : 110.0;
}

// A count that a grid can use: whole, finite and at least 1.
int atLeastOne(double count)
{
    // Converting infinity, NaN or a too large double to int is undefined, so these cases are
    // settled before the cast.
    if (!std::isfinite(count) || count < 1.0)
        return 1;
    if (count > double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(count);
}

} // namespace

namespace Utils {

int calculateListingGridCrossAxisCount(std::optional<double> listingItemWidth)
{
    const double width = listingItemWidth.value_or(defaultListingItemWidth());
    // Written as a negation so that NaN is caught along with zero and negative widths.
    if (!(width > 0.0))
        return 1;
    const double available =
        WindowMetrics::instance().pageContainerWidth() - 2 * GlobalConstants::pageLeftRightPadding() - 7;
    return atLeastOne(std::floor(available / width));
}

int calculateDefaultListingsCountForGrid()
{
    const double width = defaultListingItemWidth();
    const int columns = calculateListingGridCrossAxisCount(width);
    // Rounded up so that a partly visible row is filled too: at width 110, a height of 800 gives
    // 7.27, so 8 rows.
    const int rows = atLeastOne(std::ceil(WindowMetrics::instance().pageContainerHeight() / width));
    const qint64 count = qint64(columns) * rows;
    return count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(count);
}

double calculateListingCardGridChildAspectRatio(bool isFanFeedListings, bool isGalleryPhotoListings)
{
    if (isFanFeedListings)
        return GlobalConstants::standardListingCardWidth() / GlobalConstants::fanFeedListingCardParentWrapperHeight();
    if (isGalleryPhotoListings)
        return 1.0;
    return GlobalConstants::standardListingCardWidth() / GlobalConstants::standardListingCardParentWrapperHeight();
}

} // namespace Utils

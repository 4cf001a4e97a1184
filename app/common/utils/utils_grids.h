#pragma once
// Listing grid arithmetic from the page area's size in WindowMetrics and the item
// widths and paddings of GlobalConstants.

#include <optional>

namespace Utils {

// Columns of a listing grid across the page area: at least 1, also before
// the page area has been measured. The item width is `listingItemWidth`, or
// 160 on a large window and 110 otherwise.
int calculateListingGridCrossAxisCount(std::optional<double> listingItemWidth = std::nullopt);
// Listings that fill the visible grid: columns times rows, at least 1.
int calculateDefaultListingsCountForGrid();
double calculateListingCardGridChildAspectRatio(bool isFanFeedListings = false,
                                                bool isGalleryPhotoListings = false);

} // namespace Utils

#pragma once
// The views of the artist pages: the dashboard and create-form pages, the
// actions, prompt and members sheets, and the shared pickers.

#include <QString>

namespace ArtistPageViews {
void install();
// The picture to show for a page's or member's image path; empty for the
// default artwork (no path, or not an image).
QString pictureUrl(const QString &path);
} // namespace ArtistPageViews

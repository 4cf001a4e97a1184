#pragma once
// The quick views of a single search result, registered by their names
// ("SingleSongViewDropupWidget", "SingleAlbumViewDropupWidget",
// "SinglePlaylistViewDropupWidget", "SingleProfileViewDropupWidget",
// "SingleDropViewDropupWidget") for openers that reach them through
// DropupWidget::named or Utils::showSingleEntityViewDropup.

namespace QuickViewDropups {
void install();
}

#pragma once
// The demo's artist pages: read from artist_pages.json by the pages area,
// asked by the profile area which profile a user acts as.

#include "support/artist_page_routes.h"

#include <memory>

inline std::shared_ptr<ArtistPageState> demoArtistPages()
{
    static const std::shared_ptr<ArtistPageState> state = std::make_shared<ArtistPageState>();
    return state;
}

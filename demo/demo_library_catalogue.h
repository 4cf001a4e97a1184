#pragma once
// The demo's one library catalogue: filled by the library area, read by the
// areas that list the same items (discover).

#include "support/library_routes.h"

#include <memory>

inline std::shared_ptr<LibraryCatalogue> demoLibraryCatalogue()
{
    static const std::shared_ptr<LibraryCatalogue> catalogue = std::make_shared<LibraryCatalogue>();
    return catalogue;
}

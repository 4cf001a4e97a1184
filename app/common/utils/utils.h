#pragma once
// Every operation of the Utils namespace in one include. Each topic has its
// own header; code that needs one topic includes that one:
//
//   utils_media.h        media kinds, the video service, cached image files
//   utils_links.h        mail and telephone links, web-view windows, addresses
//   utils_values.h       JSON and text values, identifiers, dates
//   utils_colors.h       shades and contrast
//   utils_grids.h        listing grid arithmetic
//   utils_preferences.h  small preferences
//   utils_identity.h     the identity-verification gate
//   utils_screens.h      the page on screen, quick views, the snackbar
//   utils_app.h          the internet check, app-use report, version text
//   session_utils.h      login state and logout
//   mime_utils.h         the MIME lookup

#include "common/utils/mime_utils.h"
#include "common/utils/session_utils.h"
#include "common/utils/utils_app.h"
#include "common/utils/utils_colors.h"
#include "common/utils/utils_grids.h"
#include "common/utils/utils_identity.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_media.h"
#include "common/utils/utils_preferences.h"
#include "common/utils/utils_screens.h"
#include "common/utils/utils_values.h"

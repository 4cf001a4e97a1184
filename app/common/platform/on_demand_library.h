#pragma once
// Libraries of the application loaded on first use rather than at start:
// each wraps a large third-party library (and what that one loads in turn)
// that the screens shown at start never need. A library lies beside the
// application library, as lib<name>.so (<name>.dll on Windows), and hands
// out what it offers through one C entry function.
//
//   using Make = const Rules *(*)();
//   auto make = reinterpret_cast<Make>(OnDemandLibrary::entry("ondrix_phone_numbers", "ondrix_phone_number_rules"));

#include <QString>

namespace OnDemandLibrary {

// The folder the application library was loaded from.
QString applicationLibraryFolder();

// The entry `symbol` of library `name`: the program's own when it is linked
// in (a program built with the wrapper's sources), otherwise the library's,
// loaded on the first call and kept. Null, with a warning, when neither has
// it. Safe from any thread.
void *entry(const char *name, const char *symbol);

// True once library `name` has been loaded by entry().
bool isLoaded(const char *name);

} // namespace OnDemandLibrary

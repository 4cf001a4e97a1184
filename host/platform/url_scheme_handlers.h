#pragma once
// Whether the operating system has a handler registered for a URL scheme
// ("mailto", "tel", ...): the registry's URL protocols on Windows, the desktop's
// default scheme handlers elsewhere.

#include <QString>

bool systemHasHandlerForScheme(const QString &scheme);

#pragma once

#include <QString>

namespace Utils {
// MIME type of the extension after the name's last "." (lower-cased), or
// "text/plain; charset=UTF-8" when there is none or the table lacks it.
QString getFileMimeType(const QString &fileName);
} // namespace Utils

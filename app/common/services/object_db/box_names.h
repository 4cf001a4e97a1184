#pragma once
// Box and collection names come from data (draft ids, profile keywords), so
// they are never used as paths as they stand. A name is lower-cased (boxes
// are case-insensitive, as the file systems of Windows are), then every
// UTF-8 byte outside a-z, 0-9, "_" and "-" is written as "%XX". The result
// holds no separator, no dot, no NUL and cannot be "." or "..", so it always
// names one entry inside the database folder; different names stay different.

#include <QString>

namespace objectdb::box_names {

// The case-folded name under which a box is known.
QString normalized(const QString &name);
// The file-safe form of a name, without extension. Throws a usage error for
// an empty name or one whose file name would exceed 255 bytes.
QString encoded(const QString &name);
// "<encoded>.box"
QString boxFileName(const QString &name);

} // namespace objectdb::box_names

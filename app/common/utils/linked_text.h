#pragma once
// Links found in plain text people typed (a message, a profile's social
// links), as styled text with the links the program opens; nothing else.

#include <QString>

namespace Utils {

// A web address people typed, as it is opened: over http or https only, one
// written without a scheme as https. Empty when it is not to be opened.
QString openableWebLink(const QString &link);
// Plain text as styled text: escaped, with e-mail addresses, web addresses
// (with or without a scheme, a closing full stop left out, shown without
// their scheme) and telephone numbers as links ("mailto:", "https://...",
// "tel:"), in that order of precedence, drawn in `linkColor` without
// underline. No other scheme becomes a link.
QString linkedHtml(const QString &body, const QString &linkColor);

} // namespace Utils

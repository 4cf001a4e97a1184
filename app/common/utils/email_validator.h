#pragma once
// Whether a text is an e-mail address: a dot-atom local part (at most 64
// characters), "@", and a domain of at least two labels ending in a
// top-level label of letters, or an IPv4 literal in brackets. At most 254
// characters; no blanks anywhere.

#include <QString>

namespace EmailValidator {
bool validate(const QString &text);
}

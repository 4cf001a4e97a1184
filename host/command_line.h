#pragma once
// The process arguments as the application receives them: UTF-8, without
// the program path, in order; an argument that cannot be converted stays in
// its place as an empty string.

#include <string>
#include <string_view>
#include <vector>

// UTF-16 to UTF-8; empty for input that is not valid UTF-16 (a lone surrogate).
std::string utf8FromUtf16(std::u16string_view s);
// Bytes that should be UTF-8 (POSIX argv); empty when they are not.
std::string utf8FromUtf8Bytes(std::string_view s);

// On Windows the arguments are read again from the process's wide command
// line; elsewhere from argv. argv[0] is never among them.
std::vector<std::string> commandLineArgumentsUtf8(int argc, char **argv);

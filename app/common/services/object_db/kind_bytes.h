#pragma once
// The kind byte in front of every stored value.

#include <QtGlobal>

namespace objectdb::kind_byte {

constexpr quint8 null = 0;
constexpr quint8 integer = 1;      // 8 bytes: the integer as a binary64 number
constexpr quint8 real = 2;         // 8 bytes: binary64
constexpr quint8 boolean = 3;      // 1 byte
constexpr quint8 text = 4;         // u32 byte count, UTF-8
constexpr quint8 integerList = 6;  // u32 count, 8 bytes each
constexpr quint8 textList = 9;     // u32 count, each u32 byte count and UTF-8
constexpr quint8 list = 10;        // u32 count, each a whole value
constexpr quint8 recordBase = 32;  // type id + 32, then the adapter's layout

} // namespace objectdb::kind_byte

#pragma once
// GBK (code page 936) is the system's text encoding; conversions happen only here.
#include <QString>
#include <string>
#include <string_view>

namespace platform {

constexpr int kCodePageAnsi = 0;  // the machine's ANSI code page: 936 here
constexpr int kCodePageGbk = 936;
constexpr int kCodePageUtf8 = 65001;
constexpr int kCodePageUtf16 = 1200;  // little-endian units

// True for the code pages Recode knows.
bool IsKnownCodePage(int codePage);

// Converts between code pages as Windows does: bytes that do not decode become U+FFFD,
// characters the target lacks become "?". Never fails.
std::string Recode(std::string_view text, int fromCodePage, int toCodePage);

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// The only way a GBK text becomes a QString, and back.
QString ToQString(std::string_view gbk);
std::string FromQString(const QString& text);

// True when the byte opens a double-byte GBK character.
inline bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace platform

#pragma once
// Code pages, URL encoding and path parts of GBK texts.
#include "common/text.h"

#include <string>
#include <string_view>

// The UTF-16 (little-endian) units of the text with one closing zero unit; empty when the code
// page is unknown.
ByteSet TextToUtf16(std::string_view text, int codePage = 65001);
// The text in the target code page of the units up to the first zero unit; characters the code
// page lacks become "?".
std::string Utf16ToText(std::string_view units, int codePage = 0);
// A UTF-8 text in GBK, up to its first NUL (platform::Utf8ToGbk keeps the whole text).
std::string ConvertCodePage(std::string_view utf8);
// A GBK text in UTF-8, up to its first NUL (platform::GbkToUtf8 keeps the whole text).
std::string GbkToUtf8(std::string_view gbk);

// Every byte (of the UTF-8 form when asked) as "%" and two upper-case hex digits.
std::string UrlEncode(std::string_view text, bool asUtf8 = false);
// Every byte but ASCII letters, digits and "-._~" encoded so: the text stays one value of a query.
std::string QueryValue(std::string_view text);

// The part after the last "\" or "/", without its extension unless asked.
std::string FileNameOfPath(std::string_view path, bool withExtension = false);
// The last "." of the file-name part and what follows; empty when there is none.
std::string ExtensionOfPath(std::string_view path);

#include "common/codepage.h"

#include "platform/gbk.h"

#include <algorithm>
#include <cctype>

namespace {

// 0-based index of the file-name part; trail bytes of GBK characters are no separators.
size_t FileNameStart(std::string_view path) {
  size_t start = 0;
  for (size_t at = 0; at < path.size(); ++at) {
    const auto byte = static_cast<unsigned char>(path[at]);
    if (byte >= 0x80) {
      ++at;
    } else if (byte == '\\' || byte == '/') {
      start = at + 1;
    }
  }
  return start;
}

std::string UpToFirstNul(std::string text) {
  text.resize(std::min(text.size(), text.find('\0')));
  return text;
}

}  // namespace

ByteSet TextToUtf16(std::string_view text, int codePage) {
  if (!platform::IsKnownCodePage(codePage)) return {};
  ByteSet units = platform::Recode(text, codePage, platform::kCodePageUtf16);
  units.append(2, '\0');
  return units;
}

std::string Utf16ToText(std::string_view units, int codePage) {
  if (!platform::IsKnownCodePage(codePage)) return {};
  size_t end = 0;
  while (end + 1 < units.size() && (units[end] != '\0' || units[end + 1] != '\0')) end += 2;
  return platform::Recode(units.substr(0, end), platform::kCodePageUtf16, codePage);
}

// Through UTF-16 as the Windows routines go, so the text ends at its first NUL; only U+0000
// becomes a zero byte in either code page.
std::string ConvertCodePage(std::string_view utf8) { return UpToFirstNul(platform::Utf8ToGbk(utf8)); }

std::string GbkToUtf8(std::string_view gbk) { return UpToFirstNul(platform::GbkToUtf8(gbk)); }

std::string UrlEncode(std::string_view text, bool asUtf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string bytes = asUtf8 ? GbkToUtf8(text) : std::string(text);
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
  return out;
}

std::string QueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string FileNameOfPath(std::string_view path, bool withExtension) {
  std::string name(path.substr(FileNameStart(path)));
  if (!withExtension) name.resize(name.size() - ExtensionOfPath(name).size());
  return name;
}

std::string ExtensionOfPath(std::string_view path) {
  const std::string_view name = path.substr(FileNameStart(path));
  size_t dot = std::string_view::npos;
  for (size_t at = 0; at < name.size(); ++at) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte >= 0x80) {
      ++at;
    } else if (byte == '.') {
      dot = at;
    }
  }
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

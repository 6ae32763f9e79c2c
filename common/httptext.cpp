#include "common/httptext.h"

#include "platform/gbk.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::string_view kFullWidthBlank = "　";

// Calls `visit(at, width)` for every character of a GBK text.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
  for (size_t at = 0; at < text.size();) {
    const size_t width =
        platform::IsGbkLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
    visit(at, width);
    at += width;
  }
}

bool IsBlankAt(std::string_view text, size_t at, size_t width) {
  return width == 1 ? text[at] == ' ' : text.substr(at, 2) == kFullWidthBlank;
}

// ASCII letters lower-cased; double-byte characters kept whole.
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  ForEachCharacter(text, [&](size_t at, size_t width) {
    if (width == 1 && lower[at] >= 'A' && lower[at] <= 'Z') lower[at] = char(lower[at] + 32);
  });
  return lower;
}

std::string RemoveBlanks(std::string_view text) {
  std::string out;
  ForEachCharacter(text, [&](size_t at, size_t width) {
    if (!IsBlankAt(text, at, width)) out.append(text.substr(at, width));
  });
  return out;
}

// Splits at ";", leaving out empty entries.
std::vector<std::string> CookieEntries(std::string_view text) {
  std::vector<std::string> entries;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(';', at);
    if (end == std::string_view::npos) end = text.size();
    if (end > at) entries.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return entries;
}

std::string CookieName(std::string_view entry) { return TrimBlanks(entry.substr(0, entry.find('='))); }

std::string JoinCookies(const std::vector<std::string>& entries) {
  std::string joined;
  for (const std::string& entry : entries) {
    if (!joined.empty()) joined += "; ";
    joined += entry;
  }
  return joined;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string SplitUrl(std::string_view address, bool keepPort) {
  std::string lower = LowerAscii(address);
  if (!EndsWith(lower, "/")) lower += "/";
  std::string host;
  if (lower.starts_with("https://")) {
    host = TextBetween(lower, "https://", "/");
  } else {
    if (lower.find("http://") == std::string::npos) lower.insert(0, "http://");
    host = TextBetween(lower, "http://", "/");
  }
  if (!keepPort) host = host.substr(0, host.find(':'));
  return host;
}

int UrlPort(std::string_view address) {
  const std::string host = SplitUrl(address, true);
  const size_t colon = host.rfind(':');
  if (colon == std::string::npos) return LowerAscii(address.substr(0, 5)) == "https" ? 443 : 80;
  int port = 0;
  for (size_t at = colon + 1; at < host.size() && host[at] >= '0' && host[at] <= '9'; ++at)
    port = std::min(port * 10 + (host[at] - '0'), 1000000);  // past any real port, no overflow
  return port;
}

std::string UrlPath(std::string_view address) {
  // The host is looked for after the scheme, so that a host such as "tp" is not found in "http".
  const size_t scheme = address.find("://");
  const int start = scheme == std::string_view::npos ? 1 : static_cast<int>(scheme) + 4;
  const int host = FindText(address, SplitUrl(address), start, true);
  if (host < 0) return "/";
  const size_t slash = address.find('/', static_cast<size_t>(host - 1));
  return slash == std::string_view::npos ? "/" : std::string(address.substr(slash));
}

std::string AfterColon(std::string_view text) {
  const size_t colon = text.find(':');
  return colon == std::string_view::npos ? std::string() : TrimBlanks(text.substr(colon + 1));
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && LowerAscii(text.substr(0, prefix.size())) == LowerAscii(prefix);
}

std::string TrimBlanks(std::string_view text) {
  size_t begin = text.size(), end = 0;
  ForEachCharacter(text, [&](size_t at, size_t width) {
    if (IsBlankAt(text, at, width)) return;
    begin = std::min(begin, at);
    end = at + width;
  });
  return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}

void MergeCookies(std::string& cookieText, std::string& answerCookies) {
  cookieText = RemoveBlanks(cookieText);
  answerCookies = RemoveBlanks(answerCookies);
  std::vector<std::string> entries = CookieEntries(answerCookies);
  std::vector<std::string> newNames;
  for (const std::string& entry : entries) newNames.push_back(CookieName(entry));
  for (const std::string& old : CookieEntries(cookieText)) {
    if (std::find(newNames.begin(), newNames.end(), CookieName(old)) == newNames.end())
      entries.push_back(old);
  }
  std::vector<std::string> kept;
  for (const std::string& entry : entries) {
    if (EndsWith(entry, "=deleted")) continue;
    if (std::find(kept.begin(), kept.end(), entry) == kept.end()) kept.push_back(entry);
  }
  cookieText = JoinCookies(kept);
}

ByteSet Utf8ToLocal(std::string_view utf8) {
  return platform::Utf8ToGbk(utf8);
}

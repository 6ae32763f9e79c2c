#include "plugins/lingo/translation.h"

#include "common/codepage.h"
#include "common/httprequest.h"
#include "common/numbers.h"
#include "common/text.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/worker.h"
#include "plugins/contract/plugin.h"
#include "plugins/textarray/textarray.h"

#include <openssl/evp.h>

#include <algorithm>
#include <utility>

const std::array<Language, 17> SourceLanguages = {{
    {"auto", "自动检测"}, {"zh", "中文"},     {"en", "英语"},     {"ru", "俄语"},     {"jp", "日语"},
    {"kor", "韩语"},     {"spa", "西班牙语"}, {"fra", "法语"},     {"th", "泰语"},     {"ara", "阿拉伯语"},
    {"pt", "葡萄牙语"},  {"yue", "粤语"},     {"wyw", "文言文"},   {"de", "德语"},     {"it", "意大利语"},
    {"nl", "荷兰语"},    {"el", "希腊语"},
}};

const std::array<Language, 16> TargetLanguages = {{
    {"zh", "中文"},     {"en", "英语"},     {"ru", "俄语"},     {"jp", "日语"},     {"kor", "韩语"},
    {"spa", "西班牙语"}, {"fra", "法语"},     {"th", "泰语"},     {"ara", "阿拉伯语"}, {"pt", "葡萄牙语"},
    {"yue", "粤语"},     {"wyw", "文言文"},   {"de", "德语"},     {"it", "意大利语"},  {"nl", "荷兰语"},
    {"el", "希腊语"},
}};

namespace {

constexpr std::string_view kFullWidthBlank = "　";

// The four hex digits of a backslash-u escape at `at`, or -1 when none stands there.
int EscapeAt(std::string_view text, size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  int code = 0;
  for (size_t i = at + 2; i < at + 6; ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return -1;
    code = code * 16 + digit;
  }
  return code;
}

bool IsHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The text without blanks (half- and full-width), tabs and line breaks at both ends.
std::string_view TrimSpace(std::string_view text) {
  size_t first = std::string_view::npos, end = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t length = platform::IsGbkLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
    const std::string_view character = text.substr(at, length);
    if (character != kFullWidthBlank && character.find_first_not_of(" \t\r\n") != std::string_view::npos) {
      if (first == std::string_view::npos) first = at;
      end = at + length;
    }
    at += length;
  }
  return first == std::string_view::npos ? std::string_view() : text.substr(first, end - first);
}

// A translation into a script GBK lacks (Thai, Arabic) arrives as question marks only.
bool OnlyQuestionMarks(std::string_view result) {
  const std::string bare = ReplaceText(ReplaceText(result, " ", ""), kFullWidthBlank, "");
  const bool allMarks = !bare.empty() && std::all_of(bare.begin(), bare.end(), [](char c) { return c == '?'; });
  return allMarks || TrimSpace(result) == "?";
}

std::string Md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  return LowerHex({reinterpret_cast<const char*>(digest), length});
}

}  // namespace

std::string LingoSetting(const LingoSettingKey& setting) {
  return platform::ReadIni(HostFolder + "\\setup.ini", "3Lingo", setting.key, setting.defaultValue);
}

std::string TranslationSign(std::string_view appId, std::string_view text, std::string_view salt,
                            std::string_view secretKey) {
  return Md5Hex(std::string(appId) + GbkToUtf8(text) + std::string(salt) + std::string(secretKey));
}

std::string UnescapeUnicode(std::string_view text) {
  std::string out;
  std::string escaped;  // UTF-8 of the escapes in a row, converted to GBK together
  auto flush = [&] {
    if (escaped.empty()) return;
    out += platform::Utf8ToGbk(escaped);
    escaped.clear();
  };
  size_t at = 0;
  while (at < text.size()) {
    const int unit = EscapeAt(text, at);
    if (unit >= 0xFF) {
      at += 6;
      char32_t code = unit;
      if (IsHighSurrogate(unit) && IsLowSurrogate(EscapeAt(text, at))) {
        code = 0x10000 + ((unit - 0xD800) << 10) + (EscapeAt(text, at) - 0xDC00);
        at += 6;
      } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
        code = U'\uFFFD';  // half a pair is no character
      }
      AppendUtf8(escaped, code);
      continue;
    }
    flush();
    // A GBK character is passed whole: its trail byte may be a backslash.
    size_t length = 1;
    if (unit >= 0) length = 6;
    else if (platform::IsGbkLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size()) length = 2;
    out.append(text.substr(at, length));
    at += length;
  }
  flush();
  return out;
}

namespace {

constexpr std::string_view kNoAnswerText = "翻译失败：没有收到翻译服务的回应，请检查网络后重试";
constexpr std::string_view kNoTranslationText = "翻译失败：翻译服务没有返回译文，请稍后重试";

bool HoldsTranslations(std::string_view answer) { return FindText(answer, "\",\"trans_result", 1, true) > 0; }

// What a piece's answer without translations says: the service's own message where it sent
// one (an error page, an empty list or a cut-off answer sends none).
std::string FailureNotice(std::string_view answer) {
  std::string message = UnescapeUnicode(TextBetween(answer, "errMsg\":\"", "\""));
  return message.empty() ? std::string(kNoTranslationText) : message;
}

// Appends the translation of each entry of the answer, unescaped once, followed in side-by-side
// mode by its source line; false when the answer holds none. Ends early once the worker is told
// to stop.
bool AddTranslations(std::string_view answer, bool sideBySide, TextArray& translations) {
  if (!HoldsTranslations(answer)) return false;
  TextArray entries;
  ExtractAllBetween(answer, "{\"src\":", "\"}", entries);
  for (const std::string& entry : entries) {
    if (platform::StopRequested()) break;
    std::string translation = UnescapeUnicode(TextAfter(entry, ",\"dst\":\""));
    if (sideBySide) translation += "\r\n" + UnescapeUnicode(TextBetween(entry, "\"", "\","));
    translations.push_back(std::move(translation));
  }
  return !entries.empty();
}

std::string JoinTranslations(const TextArray& translations) {
  std::string result;
  for (size_t i = 0; i < translations.size(); ++i) {
    if (i > 0) result += "\r\n\r\n";
    result += translations[i];
  }
  return OnlyQuestionMarks(result) ? std::string() : result;
}

// The translations of the pieces before a failed one, then the notice of its failure.
std::string WithFailureNotice(const TextArray& translations, std::string_view notice) {
  const std::string before = JoinTranslations(translations);
  return before.empty() ? std::string(notice) : before + "\r\n\r\n" + std::string(notice);
}

bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string TranslationResult(std::string_view answer, bool sideBySide) {
  TextArray translations;
  if (!AddTranslations(answer, sideBySide, translations)) return FailureNotice(answer);
  return JoinTranslations(translations);
}

size_t LingoByteLimit(const LingoSettingKey& setting) {
  const long long bytes = LeadingInteger(LingoSetting(setting));
  return static_cast<size_t>(bytes > 0 ? bytes : LeadingInteger(setting.defaultValue));
}

std::vector<std::string> TranslationPieces(std::string_view text, size_t maxBytes) {
  const std::string utf8 = GbkToUtf8(text);
  if (utf8.size() <= maxBytes) return {std::string(text)};
  maxBytes = std::max<size_t>(maxBytes, 4);  // room for any one character
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.size(), next = end;
    if (end - start > maxBytes) {
      // The last line break that leaves the piece short enough, else a cut between characters.
      const size_t limit = start + maxBytes;
      size_t lineBreak = utf8.rfind('\n', limit + 1);
      if (lineBreak == limit + 1 && utf8[limit] != '\r') lineBreak = utf8.rfind('\n', limit);
      if (lineBreak != std::string::npos && lineBreak >= start) {
        end = lineBreak > start && utf8[lineBreak - 1] == '\r' ? lineBreak - 1 : lineBreak;
        next = lineBreak + 1;
      } else {
        end = limit;
        while (end > start + 1 && IsUtf8Continuation(utf8[end])) --end;
        next = end;
      }
    }
    const std::string_view piece = std::string_view(utf8).substr(start, end - start);
    if (piece.find_first_not_of("\r\n") != std::string_view::npos) pieces.push_back(platform::Utf8ToGbk(piece));
    start = next;
  }
  return pieces;
}

std::string TranslateRequest(std::string_view text, std::string_view from, std::string_view to,
                             bool sideBySide, std::string_view appId, std::string_view secretKey) {
  const std::string salt = LingoSetting(kSaltSetting);
  const std::string service = LingoSetting(kServiceAddressSetting);
  TextArray translations;
  for (const std::string& piece : TranslationPieces(text, LingoByteLimit(kMaxTextBytesSetting))) {
    const std::string address = service + "/api/trans/vip/translate?q=" + UrlEncode(piece, true) +
                                "&from=" + std::string(from) + "&to=" + std::string(to) +
                                "&appid=" + std::string(appId) + "&salt=" + salt +
                                "&sign=" + TranslationSign(appId, piece, salt, secretKey);
    std::string header = "apikey:" + std::string(appId);
    std::string answerHeaders;
    const std::string answer = HttpRequest(address, kHttpGet, {}, nullptr, nullptr, &header, nullptr, false,
                                           nullptr, std::nullopt, &answerHeaders);
    if (platform::StopRequested()) return {};
    if (answerHeaders.empty()) return WithFailureNotice(translations, kNoAnswerText);
    if (!AddTranslations(answer, sideBySide, translations))
      return WithFailureNotice(translations, FailureNotice(answer));
  }
  return JoinTranslations(translations);
}

namespace {

// The length of the longest run of whole GBK characters at the start of the text that fits.
size_t WholeCharacters(std::string_view text, size_t maxBytes) {
  size_t at = 0;
  while (at < maxBytes) {
    const size_t length = platform::IsGbkLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    if (at + length > maxBytes) break;
    at += length;
  }
  return at;
}

}  // namespace

std::vector<std::string> ShownResultSteps(std::string_view result, size_t maxLineBytes, size_t stepBytes) {
  std::vector<std::string> steps;
  std::string step;
  for (size_t at = 0; at < result.size();) {
    const size_t lineEnd = result.find('\n', at);
    const size_t next = lineEnd == std::string_view::npos ? result.size() : lineEnd + 1;
    const std::string_view line = result.substr(at, next - at);
    const size_t breakLength = line.ends_with("\r\n") ? 2 : line.ends_with('\n') ? 1 : 0;
    if (line.size() - breakLength > maxLineBytes) {
      step.append(line.substr(0, WholeCharacters(line, maxLineBytes)));
      step.append("……（此行过长，只显示了前" + std::to_string(maxLineBytes) + "字节）");
      step.append(line.substr(line.size() - breakLength));
    } else {
      step.append(line);
    }
    at = next;
    if (step.size() >= stepBytes) steps.push_back(std::exchange(step, {}));
  }
  if (!step.empty() || steps.empty()) steps.push_back(std::move(step));
  return steps;
}

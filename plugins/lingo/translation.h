#pragma once
// The translation service: languages, the signed request and the cutting of its answer.
#include <array>
#include <string>
#include <string_view>
#include <vector>

struct Language {
  std::string_view code;  // the service's language code
  std::string_view name;  // entry of the language box
};
// Source languages (组合框1) and target languages (组合框2) by entry index.
extern const std::array<Language, 17> SourceLanguages;
extern const std::array<Language, 16> TargetLanguages;

// A key of [3Lingo] in setup.ini with its built-in default.
struct LingoSettingKey {
  std::string_view key;
  std::string_view defaultValue;
};
inline constexpr LingoSettingKey kServiceAddressSetting{"TranslateServiceAddress", "http://api.fanyi.baidu.com"};
inline constexpr LingoSettingKey kPageSiteAddressSetting{"TranslatePageSiteAddress", "http://fanyi.baidu.com"};
// Credentials requests use, and the ones the settings panel shows, while the user has set none.
inline constexpr LingoSettingKey kRequestAppIdSetting{"TranslateAppId", "73518846225170413"};
inline constexpr LingoSettingKey kShownAppIdSetting{"TranslateShownAppId", "48297153360728146"};
inline constexpr LingoSettingKey kRequestKeySetting{"TranslateSecretKey", "kP7mZq2LdW9sYf4TnBc8"};
inline constexpr LingoSettingKey kShownKeySetting{"TranslateShownSecretKey", "Hj3VuE6rKa1NxQ5oMy0D"};
inline constexpr LingoSettingKey kSaltSetting{"TranslateSalt", "8072913546"};
// The longest piece of a text one request carries (bytes of UTF-8), and the longest TXT file
// the translator imports.
inline constexpr LingoSettingKey kMaxTextBytesSetting{"TranslateMaxTextBytes", "6000"};
inline constexpr LingoSettingKey kMaxFileBytesSetting{"TranslateMaxFileBytes", "1048576"};
// The longest line of a result the box shows; laying out a longer one holds the window thread.
inline constexpr LingoSettingKey kMaxShownLineBytesSetting{"TranslateMaxShownLineBytes", "262144"};
// The value in HostFolder's setup.ini.
std::string LingoSetting(const LingoSettingKey& setting);
// A byte count setting; one that is no positive number takes the default.
size_t LingoByteLimit(const LingoSettingKey& setting);

// Lower-case hexadecimal MD5 of application id + the text in UTF-8 + salt + secret key.
std::string TranslationSign(std::string_view appId, std::string_view text, std::string_view salt,
                            std::string_view secretKey);

// Every backslash-u escape of four hex digits as its character in GBK ("?" for one GBK lacks);
// escapes of codes below 0xFF stay as written.
std::string UnescapeUnicode(std::string_view text);

// The result text of the service's answer: the translations one below the other with an empty
// line between (each followed by its source line in side-by-side mode). An answer that holds no
// translation gives the service's error message, or a failure notice when it sent none. A result
// of nothing but "?" is empty.
std::string TranslationResult(std::string_view answer, bool sideBySide);

// The text in pieces of whole lines, each at most maxBytes long in UTF-8; a line longer than
// that is cut between characters. A text that fits is one piece as it is; the line break
// between two pieces goes with neither, and pieces of nothing but line breaks are left out.
std::vector<std::string> TranslationPieces(std::string_view text, size_t maxBytes);

// Asks the service for the translation of the text, piece by piece, and gives the result text:
// the translations of all pieces joined as those of one answer. When a piece gets no translation
// the result is the translations of the pieces before it, then the notice of that failure.
std::string TranslateRequest(std::string_view text, std::string_view from, std::string_view to,
                             bool sideBySide, std::string_view appId, std::string_view secretKey);

// The result as the box shows it, in steps of whole lines of about stepBytes each; the steps one
// after the other are the shown text. A line longer than maxLineBytes is cut between characters
// and ends in a notice saying so.
std::vector<std::string> ShownResultSteps(std::string_view result, size_t maxLineBytes, size_t stepBytes);

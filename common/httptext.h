#pragma once
// Address parts, cookie texts and answer conversion around HttpRequest.
#include "common/text.h"

#include <string>
#include <string_view>

// The host of an address, lower-cased, without its port unless asked.
std::string SplitUrl(std::string_view address, bool keepPort = false);
// The port an address names, else 443 for "https" addresses and 80 for the rest.
int UrlPort(std::string_view address);
// Path and query of an address, in its own letter case; "/" when it has none.
std::string UrlPath(std::string_view address);
// The text after the first ":", without half-width and full-width blanks at its ends.
std::string AfterColon(std::string_view text);
// True when the text begins with the prefix, ASCII letter case ignored.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// Half-width and full-width blanks taken off both ends.
std::string TrimBlanks(std::string_view text);

// Merges the answer's cookies into the cookie text: new entries first, then the old ones the
// answer did not set again; entries ending in "=deleted" and exact repeats are dropped. Both
// texts are handed back without blanks.
void MergeCookies(std::string& cookieText, std::string& answerCookies);

// UTF-8 bytes in GBK.
ByteSet Utf8ToLocal(std::string_view utf8);

/*
 * Turns a source number into web requests and cuts the answers into suggestions. RequestsOf holds
 * what differs between services as data: the path, the stretch of the answer to narrow to, and the
 * markers around each piece. FetchSuggestions is a single loop that applies this data to whichever
 * source is asked for. It appends to the caller's array across requests and cuts, so one array can
 * gather several sources.
 */
#include "plugins/termharvest/suggestions.h"

#include "common/codepage.h"
#include "common/httprequest.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "plugins/contract/plugin.h"
#include "plugins/textarray/textarray.h"

#include <vector>

// The second text applies when the settings file has no entry under the first. Addresses end
// without a slash because every request path begins with one.
const SuggestionService BaiduSuggest{"BaiduSuggestAddress", "http://suggestion.baidu.com"};
const SuggestionService GoogleSuggest{"GoogleSuggestAddress", "https://www.google.com"};
const SuggestionService TaobaoSuggest{"TaobaoSuggestAddress", "https://suggest.taobao.com"};
const SuggestionService YahooSuggest{"YahooSuggestAddress", "https://search.yahoo.com"};
const SuggestionService AmazonCnCompletion{"AmazonCnCompletionAddress", "http://completion.amazon.cn"};
const SuggestionService AmazonUsCompletion{"AmazonUsCompletionAddress", "http://completion.amazon.com"};
const SuggestionService AmazonUkCompletion{"AmazonUkCompletionAddress", "http://completion.amazon.co.uk"};
const SuggestionService AmazonJpCompletion{"AmazonJpCompletionAddress", "http://completion.amazon.co.jp"};
const SuggestionService AliExpressKeyword{"AliExpressKeywordAddress", "http://connectkeyword.aliexpress.com"};
const SuggestionService AlibabaKeyword{"AlibabaKeywordAddress", "http://connectkeyword.alibaba.com"};
const SuggestionService EbayUs{"EbayUsAddress", "http://www.ebay.com"};

const std::array<std::string_view, 15> KeywordSourceItems = {
    "[1]百度搜索", "[2]谷歌搜索",       "[4]雅虎搜索",       "[3]淘宝",           "[7]美国亚马逊",
    "[8]英国亚马逊", "[6]中国亚马逊",   "[15]日本亚马逊",    "[12]中文亚马逊分类", "[13]英文亚马逊分类",
    "[15]日文亚马逊分类", "[9]速卖通", "[5]京东",           "[11]Ebay",          "[10]阿里巴巴国际站",
};

std::string ServiceAddress(const SuggestionService& service) {
  return platform::ReadIni(HostFolder + "\\setup.ini", "2TermHarvest", service.settingKey, service.defaultAddress);
}

namespace {

constexpr std::string_view kCnCompletion = "/search/complete?method=completion&search-alias=aps&mkt=3240&q=";
constexpr std::string_view kUsCompletion = "/search/complete?method=completion&search-alias=aps&mkt=1&q=";
constexpr std::string_view kUkCompletion = "/search/complete?method=completion&search-alias=aps&mkt=3&q=";
constexpr std::string_view kJpCompletion =
    "/search/complete?method=completion&mkt=6&client=amazon-search-ui&x=String&search-alias=aps&q=";

constexpr std::string_view kQuote = "\"";
constexpr std::string_view kNodes = R"([{"nodes":[)";
constexpr std::string_view kNodesEnd = "]},";
constexpr std::string_view kName = R"("name":")";
constexpr std::string_view kAlias = R"("alias":")";

// One extraction over an answer: the pieces between two markers.
struct Cut {
  // Owned, unlike the other markers, because the eBay marker is put together at run time and a
  // view of it would dangle once RequestsOf returns.
  std::string left;
  // The views here and below must refer to text that outlives the request, such as literals and
  // constants.
  std::string_view right;
  // Needed where one quote mark is both left and right marker. The closing quote found for one
  // piece opens the next, so the separator between two suggestions comes out as a piece of its own
  // and is dropped by this text.
  std::string_view exclude = {};
  bool stripsKeyword = false;  // a service that repeats the keyword in its suggestions
  std::string_view find = {};
  std::string_view replacement = {};
};

struct Request {
  // Points to one of the services defined above, which live as long as the program, so the pointer
  // stays valid in returned requests.
  const SuggestionService* service;
  std::string_view path;  // the encoded keyword follows it
  std::string_view suffix = {};
  // The answer is first narrowed to the text between these (none when empty).
  std::string_view preLeft = {};
  std::string_view preRight = {};
  std::vector<Cut> cuts = {};
  bool readsOnce = false;  // the one-call HTTP/1.0 read instead of HttpRequest
};

// The completion list of an Amazon marketplace: the keyword, then its completions, quoted.
Request Completion(const SuggestionService& service, std::string_view path) {
  // From "a","b" the scan cuts a, then the comma between the quotes, then b; the exclude drops the
  // comma. The keyword at the head of the answer is cut out too, and HarvestedKeywords later drops
  // it as equal to the keyword.
  return {&service, path, {}, "[", "]", {{std::string(kQuote), kQuote, ","}}};
}

// The departments an Amazon marketplace lists for the keyword.
Request Departments(const SuggestionService& service, std::string_view path, std::vector<Cut> cuts) {
  // Narrowing to the node list keeps names and aliases elsewhere in the answer out of the results.
  // No exclude is needed, since the left marker is a whole field name and cannot match a closing
  // quote.
  return {&service, path, {}, kNodes, kNodesEnd, std::move(cuts)};
}

// A number without a service gives an empty list, so FetchSuggestions sends nothing and leaves the
// results as they were.
std::vector<Request> RequestsOf(int source) {
  const std::string quote(kQuote), name(kName), alias(kAlias);
  switch (source) {
    case 1: return {{&BaiduSuggest, "/su?wd=", {}, "[", "]});", {{quote, kQuote, ",", true}}}};
    // In "a",0],["b" the stretch between the quoted suggestions is ,0],[ and the exclude removes
    // exactly that, leaving a and b.
    case 2:
      return {{&GoogleSuggest, "/complete/search?client=hp&hl=zh-CN&gs_rn=64&gs_ri=hp&cp=1&gs_id=3a4&q=", {},
               "0],[", "],{", {{quote, kQuote, ",0],[", true}}, true}};
    // Only the first text of each bracketed group follows the left marker, so ["a","9"] gives a
    // and not 9. Source 4 is cut the same way.
    case 3: return {{&TaobaoSuggest, "/sug?code=utf-8&q=", {}, ":[", "]]", {{R"([")", R"(",)", {}, true}}}};
    case 4:
      return {{&YahooSuggest,
               "/sugg/gossip/gossip-us-fp/?nresults=10&queryfirst=2&appid=fp&output=yjsonp&version=&command=", {},
               R"(,"r":[)", "]})", {{R"([")", R"(",)", {}, true}}}};
    case 6: return {Completion(AmazonCnCompletion, kCnCompletion)};
    case 7: return {Completion(AmazonUsCompletion, kUsCompletion)};
    case 8: return {Completion(AmazonUkCompletion, kUkCompletion)};
    case 9:
      return {{&AliExpressKeyword, "/lenoIframeJson.htm?__number=1&keyword=", {}, {}, {},
               {{"keywords: '", "',", ",", true}}}};
    case 10: return {{&AlibabaKeyword, "/lenoIframeJson.htm?keyword=", {}, {}, {}, {{"{keywords:'", "',", ","}}}};
    case 11: {
      // The page's links to related searches carry the words joined by "+".
      const std::string related = "http://" + SplitUrl(ServiceAddress(EbayUs), true) + "/sch/i.html?_sacat=0&amp;_nkw=";
      return {{&EbayUs,
               "/sch/i.html?_odkw=z&_osacat=0&_from=R40&_trksid=p2045573.m570.l1313.TR0.TRC0.H0.Xt+shirt.TRS0&_nkw=",
               "&_sacat=0", {}, {}, {{related, "&", ",", false, "+", " "}}}};
    }
    case 12: return {Departments(AmazonCnCompletion, kCnCompletion, {{name, kQuote}})};
    case 13:
      // The first request has two cuts, and each scans the whole narrowed answer from its start,
      // so all names land in the results before the aliases.
      return {Departments(AmazonUsCompletion, kUsCompletion, {{name, kQuote}, {alias, kQuote}}),
              Departments(AmazonCnCompletion, kCnCompletion, {{alias, kQuote}}),
              Departments(AmazonJpCompletion, kJpCompletion, {{alias, kQuote}})};
    // Two items of the source list carry this number, so either one yields both completions and
    // department names. The first request narrows from ",[" and so begins after the keyword that
    // opens the answer.
    case 15:
      return {{&AmazonJpCompletion, kJpCompletion, {}, ",[", "],", {{quote, kQuote, ",", true}}},
              Departments(AmazonJpCompletion, kJpCompletion, {{name, kQuote}})};
    default: return {};  // 5 has no service; 14 is unused
  }
}

}  // namespace

int FetchSuggestions(std::string_view keyword, int source, TextArray& results, bool stripKeyword) {
  const std::string encoded = UrlEncode(keyword, true);
  for (const Request& request : RequestsOf(source)) {
    const std::string address = ServiceAddress(*request.service) + std::string(request.path) + encoded +
                                std::string(request.suffix);
    ByteSet body;
    if (request.readsOnce) {
      // The one-call read leaves the answer as it came; HttpRequest converts UTF-8 itself.
      std::string headers;
      body = HttpReadFile(address, nullptr, true, &headers);
      if (DeclaresUtf8(headers, body)) body = Utf8ToLocal(body);
    } else {
      body = HttpRequest(address);
    }
    std::string answer(body.c_str());  // the body as text
    // The answer goes from the system's ANSI code page through UTF-16 to GBK, the encoding the
    // filters work in. Sources 1 and 3 skip this step.
    if (source != 1 && source != 3) {
      answer = Utf16ToText(TextToUtf16(answer, platform::kCodePageAnsi), platform::kCodePageGbk);
    }
    if (!request.preLeft.empty()) answer = TextBetween(answer, request.preLeft, request.preRight);
    for (const Cut& cut : request.cuts) {
      // Stripping the keyword and a cut's own replacement share one find and replace pair. When
      // stripping applies, the cut's pair is set aside and the keyword is replaced by nothing:
      // with keyword "shirt", "shirt dress" becomes " dress".
      const bool strip = stripKeyword && cut.stripsKeyword;
      ExtractAllBetween(answer, cut.left, cut.right, results, cut.exclude, false, 1, strip ? keyword : cut.find,
                        strip ? std::string_view() : cut.replacement);
    }
  }
  return 1;
}

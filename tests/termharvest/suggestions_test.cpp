// The suggestion sources against answers in each service's shape on 127.0.0.1.
#include "platform/gbk.h"
#include "platform/ini.h"
#include "plugins/contract/plugin.h"
#include "plugins/termharvest/suggestions.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <atomic>

using testsupport::LoopbackServer;

namespace {

// The eleven services that have an address setting. Tests use the list to redirect all of them at
// once.
const SuggestionService* const kServices[] = {
    &BaiduSuggest,       &GoogleSuggest,      &TaobaoSuggest,      &YahooSuggest,      &AmazonCnCompletion, &AmazonUsCompletion,
    &AmazonUkCompletion, &AmazonJpCompletion, &AliExpressKeyword, &AlibabaKeyword, &EbayUs};

// "phone", every byte percent-encoded.
const std::string kPhone = "%70%68%6F%6E%65";
// The targets up to the point where the encoded keyword is appended. The marketplaces differ in
// their mkt number, and the Japanese one also in its parameters. eBay's target goes on with
// "&_sacat=0" after the keyword.
const std::string kCn = "/search/complete?method=completion&search-alias=aps&mkt=3240&q=";
const std::string kUs = "/search/complete?method=completion&search-alias=aps&mkt=1&q=";
const std::string kUk = "/search/complete?method=completion&search-alias=aps&mkt=3&q=";
const std::string kJp = "/search/complete?method=completion&mkt=6&client=amazon-search-ui&x=String&search-alias=aps&q=";
const std::string kEbay =
    "/sch/i.html?_odkw=z&_osacat=0&_from=R40&_trksid=p2045573.m570.l1313.TR0.TRC0.H0.Xt+shirt.TRS0&_nkw=";

// One source with its whole exchange: answers[i] is served for the request that must have
// targets[i]. A source that asks several times has several entries in both, in the order of its
// requests.
struct SourceCase {
  const char* name;
  int source;
  std::vector<const SuggestionService*> services;  // the settings its requests go to
  std::vector<std::string> answers;                 // GBK texts, served in request order
  std::vector<std::string> targets;
  // What the fetch appends, in order and before any harvest filter, so the Amazon cases still
  // contain the keyword itself.
  TextArray expected;
  bool utf8 = true;  // the answers are sent as UTF-8 and declared so
};

// Built once, on the first call. Source 14 has no case here. Source 13 shows the merging: the US
// answer gives its department names and then its aliases, while the Chinese and Japanese answers
// give aliases only, so 厨具 and 庭 are not expected. Source 15 asks the same target twice and cuts
// completions from the first answer and department names from the second.
const std::vector<SourceCase>& SourceCases() {
  static const std::vector<SourceCase> cases = {
      {"Baidu", 1, {&BaiduSuggest},
       {R"(window.baidu.sug({q:"phone",p:false,s:["phone case","手机壳"]});)"},
       {"/su?wd=" + kPhone}, {"phone case", "手机壳"}, false},
      // The first row stands before the pre-cut.
      {"Google", 2, {&GoogleSuggest},
       {R"(window.google.ac.h(["phone",[["phone",0],["phone case",0],["手机 stand",0]],{"q":"x","t":{}}]))"},
       {"/complete/search?client=hp&hl=zh-CN&gs_rn=64&gs_ri=hp&cp=1&gs_id=3a4&q=" + kPhone},
       {"phone case", "手机 stand"}, false},
      {"Google answering in UTF-8", 2, {&GoogleSuggest},
       {R"(window.google.ac.h(["phone",[["phone",0],["phone case",0],["手机 stand",0]],{"q":"x","t":{}}]))"},
       {"/complete/search?client=hp&hl=zh-CN&gs_rn=64&gs_ri=hp&cp=1&gs_id=3a4&q=" + kPhone},
       {"phone case", "手机 stand"}},
      {"Taobao", 3, {&TaobaoSuggest}, {R"({"result":[["phone case","1024"],["手机壳","12"]]})"},
       {"/sug?code=utf-8&q=" + kPhone}, {"phone case", "手机壳"}},
      {"Yahoo", 4, {&YahooSuggest},
       {R"(YAHOO.SS.jsonp({"q":"phone","l":{"gprid":""},"r":[["phone case",0],["phone stand",0]]}))"},
       {"/sugg/gossip/gossip-us-fp/?nresults=10&queryfirst=2&appid=fp&output=yjsonp&version=&command=" + kPhone},
       {"phone case", "phone stand"}},
      {"JD sends nothing", 5, {}, {}, {}, {}},
      {"Amazon China", 6, {&AmazonCnCompletion}, {R"(["phone",["phone 手机壳","phone 支架"],[{"nodes":[]},{}],[]])"},
       {kCn + kPhone}, {"phone", "phone 手机壳", "phone 支架"}},
      {"Amazon US: the keyword, then the suggestions", 7, {&AmazonUsCompletion},
       {R"(["phone",["phone case","phone stand"],[{"nodes":[{"alias":"aps","name":"All"}]},{}],[]])"},
       {kUs + kPhone}, {"phone", "phone case", "phone stand"}},
      {"Amazon UK", 8, {&AmazonUkCompletion}, {R"(["phone",["phone case"],[],[]])"}, {kUk + kPhone},
       {"phone", "phone case"}},
      {"AliExpress: pieces with a comma are left out", 9, {&AliExpressKeyword},
       {"window.k = [{keywords: 'phone case', count: '1'},{keywords: 'phone, cheap', count: '2'},"
        "{keywords: 'phone stand', count: '3'},];"},
       {"/lenoIframeJson.htm?__number=1&keyword=" + kPhone}, {"phone case", "phone stand"}},
      {"Alibaba", 10, {&AlibabaKeyword}, {"k([{keywords:'phone case',count:'1'},{keywords:'手机',count:'2'},]);"},
       {"/lenoIframeJson.htm?keyword=" + kPhone}, {"phone case", "手机"}},
      {"eBay: related searches of the eBay host, + read as a blank", 11, {&EbayUs},
       {"<a href=\"http://{host}/sch/i.html?_sacat=0&amp;_nkw=phone+case&amp;_from=R40\">a</a>"
        "<a href=\"http://elsewhere.test/sch/i.html?_sacat=0&amp;_nkw=other&amp;_from=R40\">b</a>"
        "<a href=\"http://{host}/sch/i.html?_sacat=0&amp;_nkw=red+phone+stand&amp;_from=R40\">c</a>"},
       {kEbay + kPhone + "&_sacat=0"}, {"phone case", "red phone stand"}},
      {"Amazon China departments", 12, {&AmazonCnCompletion},
       {R"(["phone",["phone case"],[{"nodes":[{"alias":"electronics","name":"电子"},{"alias":"sporting","name":"运动 户外"}]},{}],[]])"},
       {kCn + kPhone}, {"电子", "运动 户外"}},
      {"departments of three marketplaces", 13, {&AmazonUsCompletion, &AmazonCnCompletion, &AmazonJpCompletion},
       {R"(["phone",[],[{"nodes":[{"alias":"electronics","name":"Electronics"},{"alias":"toys","name":"Toys"}]},{}],[]])",
        R"(["phone",[],[{"nodes":[{"alias":"kitchen","name":"厨具"}]},{}],[]])",
        R"(["phone",[],[{"nodes":[{"alias":"garden","name":"庭"}]},{}],[]])"},
       {kUs + kPhone, kCn + kPhone, kJp + kPhone}, {"Electronics", "Toys", "electronics", "toys", "kitchen", "garden"}},
      {"Amazon Japan: completions, then departments", 15, {&AmazonJpCompletion, &AmazonJpCompletion},
       {R"(["phone",["phone ケース","phone スタンド"],[{"nodes":[{"alias":"electronics","name":"家電"}]},{}],[]])",
        R"(["phone",["phone ケース","phone スタンド"],[{"nodes":[{"alias":"electronics","name":"家電"}]},{}],[]])"},
       {kJp + kPhone, kJp + kPhone}, {"phone ケース", "phone スタンド", "家電"}},
  };
  return cases;
}

// The first line without its line end, such as "GET /a HTTP/1.1".
std::string RequestLine(const testsupport::RawRequest& request) {
  return request.bytes.substr(0, request.bytes.find("\r\n"));
}

// Serves the prepared answers in request order. A test sets answers and utf8 and resets served
// before it fetches, because the responder reads them when a request arrives.
class SuggestionsTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override { HostFolder = folder.path(); }

  // Writes one address under each service's own key, replacing what an earlier call put there.
  void PointAt(const std::vector<const SuggestionService*>& services, const std::string& address) {
    for (const SuggestionService* service : services) {
      platform::WriteIni(folder.file("setup.ini"), "2TermHarvest", service->settingKey, address);
    }
  }
  // Every service at an address where nothing listens, but the ones given.
  void PointOnlyAt(const std::vector<const SuggestionService*>& services) {
    // The order matters: all services go to the dead address first, then the chosen ones are
    // pointed back at the server. A source that asks a service it should not then gets no answer,
    // and the request count comes out short.
    PointAt({std::begin(kServices), std::end(kServices)}, "http://127.0.0.1:1");
    PointAt(services, server.address());
  }

  LoopbackServer server{[this](const testsupport::RawRequest&) {
    const size_t n = served++;
    // Requests beyond the prepared answers get an empty body.
    if (n >= answers.size()) return LoopbackServer::Answer("");
    std::string body = answers[n];
    const std::string host = "{host}";
    // The port is known only at run time, so the eBay answer carries a placeholder in its links.
    // The loop replaces one per round and ends when find() sees no more; that answer needs two
    // rounds.
    for (size_t at; (at = body.find(host)) != std::string::npos;) body.replace(at, host.size(), "127.0.0.1:" + std::to_string(server.port()));
    // The answers are GBK in the source, so they are either converted and declared as UTF-8 or
    // sent unchanged and declared as GBK. The declared charset matches the bytes in both cases.
    return utf8 ? LoopbackServer::Answer(platform::GbkToUtf8(body), "application/json;charset=utf-8")
                : LoopbackServer::Answer(body, "text/javascript; charset=gbk");
  }};
  std::vector<std::string> answers;
  bool utf8 = true;
  std::atomic<size_t> served{0};
};

}  // namespace

TEST_F(SuggestionsTest, EachSourceAsksItsServicesAndCutsTheirAnswers) {
  // The server keeps the requests of all cases in one list; this is where the current case's share
  // begins.
  size_t before = 0;
  for (const SourceCase& c : SourceCases()) {
    SCOPED_TRACE(c.name);
    PointOnlyAt(c.services);
    answers = c.answers;
    utf8 = c.utf8;
    // Starts the answer index at 0 again for the new case.
    served = 0;
    // The entry already there must survive, since a fetch appends to the array instead of
    // replacing it.
    TextArray results = {"earlier"};
    EXPECT_EQ(FetchSuggestions("phone", c.source, results), 1);
    TextArray expected = {"earlier"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(results, expected);

    const auto requests = server.requests();
    // An ASSERT, because the loop below indexes requests by the number of targets.
    ASSERT_EQ(requests.size() - before, c.targets.size());
    for (size_t i = 0; i < c.targets.size(); ++i) {
      const auto& request = requests[before + i];
      EXPECT_EQ(request.target, c.targets[i]);
      // The Google service is read with the one-call HTTP/1.0 read.
      EXPECT_EQ(RequestLine(request), "GET " + c.targets[i] + (c.source == 2 ? " HTTP/1.0" : " HTTP/1.1"));
    }
    before = requests.size();
  }
}

TEST_F(SuggestionsTest, TheKeywordGoesAsPercentEncodedUtf8ToEveryService) {
  PointAt({std::begin(kServices), std::end(kServices)}, server.address());
  for (int source = 1; source <= 15; ++source) {
    TextArray results;
    FetchSuggestions("手机 a", source, results);
    // The Amazon services list the keyword first only when their answer contains it, so an empty
    // answer yields nothing for them either.
    EXPECT_TRUE(results.empty());
  }
  const auto requests = server.requests();
  // One request for each of eleven sources, three for 13, two for 15; none for 5 and 14.
  EXPECT_EQ(requests.size(), 16u);
  for (const auto& request : requests) {
    SCOPED_TRACE(request.target);
    const std::string target = request.target;
    // Three UTF-8 bytes each for 手 and 机, then the blank as %20 and the letter a as %61. Plain
    // letters are encoded too, and the blank does not become a plus sign.
    const std::string encoded = "%E6%89%8B%E6%9C%BA%20%61";
    EXPECT_TRUE(target.ends_with(encoded) || target.ends_with(encoded + "&_sacat=0"));
  }
}

TEST_F(SuggestionsTest, StripFlagTakesTheKeywordOutOfTheServicesThatRepeatIt) {
  PointOnlyAt({&BaiduSuggest, &AmazonUsCompletion});
  utf8 = false;
  // One answer for each of the two fetches below, in their order.
  answers = {R"(window.baidu.sug({q:"phone",p:false,s:["phone case","Phone stand"]});)",
             R"(["phone",["phone case"],[],[]])"};
  TextArray results;
  FetchSuggestions("phone", 1, results, true);
  FetchSuggestions("phone", 7, results, true);  // the Amazon services keep it
  // Only the keyword is cut out, so " case" keeps its leading blank; trimming is left to the
  // harvest filter. "Phone stand" stays whole because letter case counts.
  EXPECT_EQ(results, (TextArray{" case", "Phone stand", "phone", "phone case"}));
}

TEST_F(SuggestionsTest, UnreachableServicesAndFailedAnswersAddNothing) {
  // With no service given, every address leads to the port where nothing listens.
  PointOnlyAt({});
  TextArray results = {"kept"};
  // The return value is 1 even when no service can be reached, so it says nothing about success;
  // only the array shows whether something was found.
  for (int source = 1; source <= 15; ++source) EXPECT_EQ(FetchSuggestions("phone", source, results), 1);
  EXPECT_EQ(results, TextArray{"kept"});

  // The 404 answer has a body with suggestions in it, so an empty body cannot be what keeps the
  // array unchanged.
  server.setResponder([](const testsupport::RawRequest&) {
    return LoopbackServer::Answer(R"(["phone",["phone case"],[],[]])", "text/html", "HTTP/1.1 404 Not Found");
  });
  PointOnlyAt({&GoogleSuggest});
  FetchSuggestions("phone", 2, results);  // the one-call read takes only a 2xx answer
  EXPECT_EQ(results, TextArray{"kept"});
}

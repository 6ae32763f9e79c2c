"""Stand-ins for the suggestion services of the keyword harvester (2TermHarvest).

Each answers in the shape the harvester cuts, with a few suggestions made from the keyword; the
Amazon completion services list the keyword itself first, and their departments.
"""
import json

from services import answer, split

ADDRESS_KEYS = [
    "BaiduSuggestAddress", "GoogleSuggestAddress", "TaobaoSuggestAddress", "YahooSuggestAddress",
    "AmazonCnCompletionAddress", "AmazonUsCompletionAddress", "AmazonUkCompletionAddress",
    "AmazonJpCompletionAddress", "AliExpressKeywordAddress", "AlibabaKeywordAddress", "EbayUsAddress",
]

# Amazon marketplaces by their mkt number: completion words and departments (name, alias).
MARKETPLACES = {
    "1": (["pack", "cheap"], [("Electronics", "electronics"), ("Sports & Outdoors", "sporting")]),
    "3": (["uk", "sale"], [("Home & Kitchen", "kitchen"), ("Toys & Games", "toys")]),
    "3240": (["正品", "套装"], [("电子", "electronics"), ("运动户外", "sporting")]),
    "6": (["セット", "ランキング"], [("家電", "electronics"), ("おもちゃ", "toys")]),
}


def compact(value) -> str:
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def first(query, name) -> str:
    return query.get(name, [""])[0]


def gbk(request, text: str):
    return answer(request, text.encode("gbk", "replace"), "text/javascript; charset=gbk")


def utf8(request, text: str, content_type="text/javascript"):
    return answer(request, text.encode("utf-8"), content_type + "; charset=utf-8")


def amazon(request, query):
    words, departments = MARKETPLACES.get(first(query, "mkt"), MARKETPLACES["1"])
    keyword = first(query, "q")
    nodes = [{"alias": alias, "name": name} for name, alias in departments]
    body = [keyword, [f"{keyword} {word}" for word in words], [{"nodes": nodes}, {}, {}], []]
    return utf8(request, compact(body), "application/json")


def ebay(request, query):
    keyword = first(query, "_nkw")
    host = request.headers.get("Host", "")
    links = "".join(
        f'<li><a href="http://{host}/sch/i.html?_sacat=0&amp;_nkw={"+".join((keyword + " " + word).split())}'
        f'&amp;_from=R40">{keyword} {word}</a></li>'
        for word in ("used", "new"))
    return utf8(request, f"<html><body><h3>Related searches</h3><ul>{links}</ul></body></html>", "text/html")


def handle(request) -> bool:
    path, query = split(request)
    if path == "/su":
        keyword = first(query, "wd")
        words = compact([keyword + "价格", keyword + "推荐"])
        return gbk(request, f'window.baidu.sug({{q:"{keyword}",p:false,s:{words}}});')
    if path == "/complete/search":
        keyword = first(query, "q")
        rows = [[keyword, 0], [keyword + " review", 0], [keyword + " online", 0]]
        return gbk(request, f'window.google.ac.h({compact([keyword, rows, {"q": "hp", "t": {"bpc": False}}])})')
    if path == "/sug":
        keyword = first(query, "q")
        return utf8(request, compact({"result": [[keyword + " 包邮", "1024"], [keyword + " 新款", "512"]]}))
    if path == "/sugg/gossip/gossip-us-fp/":
        keyword = first(query, "command")
        rows = [[keyword + " deals", 0], [keyword + " sale", 0]]
        return utf8(request, f'YAHOO.SS.jsonp({compact({"q": keyword, "l": {"gprid": ""}, "r": rows})})')
    if path == "/search/complete":
        return amazon(request, query)
    if path == "/lenoIframeJson.htm":
        keyword = first(query, "keyword")
        if "__number" in query:  # AliExpress
            items = "".join(f"{{keywords: '{keyword} {word}', count: '{n}'}}," for n, word in
                            enumerate(("wholesale", "free shipping"), 1))
            return utf8(request, f"window.connectKeyword = [{items}];")
        items = "".join(f"{{keywords:'{keyword} {word}',count:'{n}'}}," for n, word in
                        enumerate(("supplier", "factory"), 1))
        return utf8(request, f"connectKeyword([{items}]);")
    if path == "/sch/i.html":
        return ebay(request, query)
    return False


def settings(address: str) -> dict:
    return {"2TermHarvest": {key: address for key in ADDRESS_KEYS}}

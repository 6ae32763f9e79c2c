"""The translation service of 3Lingo and its web-page translation site.

/api/trans/vip/translate?q=&from=&to=&appid=&salt=&sign= checks the sign (MD5 of appid, q, salt
and the application's secret key) and answers, as the service does, in JSON with every
non-ASCII character escaped: one trans_result entry per line of q, or an errMsg.
/transpage?query=... stands in for the web-page translation of a site.
"""
import hashlib
import html
import json

from services import answer, split

# Application ids the service knows, with their secret keys (the program's built-in pair).
APPLICATIONS = {"73518846225170413": "kP7mZq2LdW9sYf4TnBc8"}

# A few example translations; other lines come back marked with the target language.
GLOSSARY = {
    ("你好", "en"): "Hello",
    ("谢谢", "en"): "Thank you",
    ("苹果", "en"): "apple",
    ("hello", "zh"): "你好",
    ("thank you", "zh"): "谢谢",
    ("apple", "zh"): "苹果",
    ("good morning", "zh"): "早上好",
}


def translate(line: str, target: str) -> str:
    return GLOSSARY.get((line.strip().lower(), target)) or f"[{target}] {line}"


def error(request, code: str, message: str):
    body = json.dumps({"error_code": code, "errMsg": message}, separators=(",", ":"))
    return answer(request, body.encode("ascii"), "application/json")


def handle(request) -> bool:
    path, query = split(request)
    if path == "/transpage":
        site = html.escape(query.get("query", [""])[0])
        page = (f"<!doctype html><meta charset='utf-8'><title>网页翻译</title>"
                f"<h1>网页翻译</h1><p>{site} 的中文译文会显示在这里。</p>")
        return answer(request, page.encode("utf-8"), "text/html; charset=utf-8")
    if path != "/api/trans/vip/translate":
        return False
    value = {name: query.get(name, [""])[0] for name in ("q", "from", "to", "appid", "salt", "sign")}
    key = APPLICATIONS.get(value["appid"])
    if key is None:
        return error(request, "52003", "未授权用户，请检查您的APPID")
    expected = hashlib.md5((value["appid"] + value["q"] + value["salt"] + key).encode("utf-8")).hexdigest()
    if value["sign"] != expected:
        return error(request, "54001", "签名错误，请检查您的密钥")
    lines = [line.rstrip("\r") for line in value["q"].split("\n") if line.strip()]
    source = value["from"]
    if source == "auto":
        source = "zh" if any(ord(c) >= 0x2E80 for c in value["q"]) else "en"
    result = {"from": source, "to": value["to"],
              "trans_result": [{"src": line, "dst": translate(line, value["to"])} for line in lines]}
    return answer(request, json.dumps(result, separators=(",", ":")).encode("ascii"), "application/json")


def settings(address: str) -> dict:
    return {"3Lingo": {"TranslateServiceAddress": address, "TranslatePageSiteAddress": address}}

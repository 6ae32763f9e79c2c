"""The currency-rate service of 4RateDesk: the list of supported codes and conversions.

Answers only requests that carry the key in their "apikey" header; the rates are examples.
"""
import datetime
import json

from services import answer, split

API_KEY = "a83d07c6e1f94b25d06a7c3e92b1f458"
PREFIX = "/apistore/currencyservice/"

# Units of each currency one yuan buys (examples).
RATES = {
    "AED": 0.5168, "AUD": 0.2154, "BRL": 0.7712, "CAD": 0.1937, "CHF": 0.1243, "CNY": 1.0,
    "CZK": 3.2551, "DKK": 0.9587, "EGP": 6.8623, "EUR": 0.1285, "GBP": 0.1107, "HKD": 1.0962,
    "HUF": 50.912, "IDR": 2265.31, "ILS": 0.5127, "INR": 11.7325, "ISK": 19.384, "JPY": 21.1843,
    "KRW": 193.742, "KWD": 0.0432, "MOP": 1.1291, "MXN": 2.5436, "MYR": 0.6488, "NOK": 1.4963,
    "NZD": 0.2395, "PHP": 8.0915, "PKR": 39.2174, "PLN": 0.5538, "QAR": 0.5124, "RUB": 11.3461,
    "SAR": 0.5277, "SEK": 1.4652, "SGD": 0.1826, "THB": 4.8537, "TRY": 4.8126, "TWD": 4.5178,
    "UAH": 5.8274, "USD": 0.1407, "VND": 3562.15, "ZAR": 2.5873,
}


def reply(request, data) -> bool:
    body = json.dumps(data, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    return answer(request, body, "application/json;charset=utf-8")


def convert(request, query) -> bool:
    source = query.get("fromCurrency", [""])[0]
    target = query.get("toCurrency", [""])[0]
    if source not in RATES or target not in RATES:
        return reply(request, {"errNum": -1, "errMsg": "fromCurrency or toCurrency error", "retData": {}})
    try:
        amount = float(query.get("amount", ["0"])[0] or "0")
    except ValueError:
        return reply(request, {"errNum": -1, "errMsg": "amount error", "retData": {}})
    rate = RATES[target] / RATES[source]
    now = datetime.datetime.now()
    # The converted amount stands last: readers cut it up to the closing brace.
    return reply(request, {"errNum": 0, "errMsg": "success", "retData": {
        "date": now.strftime("%Y-%m-%d"), "time": now.strftime("%H:%M:%S"),
        "fromCurrency": source, "amount": amount, "toCurrency": target,
        "currency": round(rate, 6), "convertedamount": round(amount * rate, 6)}})


def handle(request) -> bool:
    path, query = split(request)
    if not path.startswith(PREFIX):
        return False
    if request.headers.get("apikey", "").strip() != API_KEY:
        return reply(request, {"errNum": 300202, "errMsg": "Missing apikey"})
    if path == PREFIX + "type":
        return reply(request, {"errNum": 0, "errMsg": "success", "retData": sorted(RATES)})
    if path == PREFIX + "currency":
        return convert(request, query)
    return reply(request, {"errNum": 300101, "errMsg": "unknown service"})


def settings(address: str) -> dict:
    return {"4RateDesk": {"RateServiceAddress": address, "RateServiceApiKey": API_KEY}}

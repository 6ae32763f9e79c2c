"""Stand-in for the US marketplace search of the code generator (1CodeMint).

The generator's two rule files are plain files of site/soft/tradelark/. The search answers for a
code in field-keywords: about two codes in three match nothing (the page says "did not match any
products", so the code counts as usable), the others list a product. The barcode lookup
(2bCodeProbe) reads the same search page on every marketplace.
"""
import html

from services import answer, split

SEARCH_PATH = "/s/ref=nb_sb_noss"


def usable(code: str) -> bool:
    return sum(ord(c) for c in code) % 3 != 0


def search_page(code: str) -> str:
    shown = html.escape(code, quote=False)
    if usable(code):
        result = (f'<span>Your search</span> <span class="a-color-state a-text-bold">&#034;{shown}&#034;</span>'
                  " did not match any products.")
    else:
        result = ('<div class="s-result-item"><a class="a-size-small a-link-normal a-text-normal"'
                  f' href="/dp/B0{len(code)}TL">Sample product {shown}</a></div>')
    return f"<html><head><title>Amazon.com: {shown}</title></head><body>{result}</body></html>"


def handle(request) -> bool:
    path, query = split(request)
    if path != SEARCH_PATH:
        return False
    code = query.get("field-keywords", [""])[0]
    return answer(request, search_page(code).encode("utf-8"), "text/html; charset=utf-8")


def settings(address: str) -> dict:
    return {"1CodeMint": {"ProductServerAddress": address, "MarketplaceUsAddress": address}}

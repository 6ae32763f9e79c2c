"""Stand-in for the eight marketplace searches of the barcode lookup (2bCodeProbe).

Every marketplace answers with the search page of services/codemint.py: a code that matches
nothing is unused, a listed product marks it used.
"""

SETTING_KEYS = ["MarketplaceUsAddress", "MarketplaceUkAddress", "MarketplaceJpAddress", "MarketplaceDeAddress",
                "MarketplaceFrAddress", "MarketplaceItAddress", "MarketplaceEsAddress", "MarketplaceCaAddress"]


def handle(request) -> bool:
    return False  # the search page is served by services/codemint.py


def settings(address: str) -> dict:
    return {"2bCodeProbe": {key: address for key in SETTING_KEYS}}

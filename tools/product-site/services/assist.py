"""The messaging service's chat link of the help page's customer-service pictures."""
import html

from services import answer, split

CONTACTS = "10001,10002"


def handle(request) -> bool:
    path, query = split(request)
    if request.command != "GET" or path != "/msgrd":
        return False
    contact = html.escape(query.get("uin", [""])[0])
    page = (f"<html><head><meta charset=\"utf-8\"><title>在线客服</title></head>"
            f"<body><h1>在线客服 {contact}</h1><p>客服正在连线，请稍候。</p></body></html>")
    return answer(request, page.encode("utf-8"), "text/html; charset=utf-8")


def settings(address: str) -> dict:
    return {"9zAssist": {"ProductSiteAddress": address, "ChatServiceAddress": address,
                         "ServiceChatContacts": CONTACTS}}

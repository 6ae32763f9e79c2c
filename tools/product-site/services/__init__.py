"""Stand-ins for the outside services the tools call; see serve.py."""
import urllib.parse


def split(request):
    """Path and query parameters (lists of UTF-8 texts) of a request."""
    parts = urllib.parse.urlsplit(request.path)
    return parts.path, urllib.parse.parse_qs(parts.query, keep_blank_values=True)


def answer(request, body: bytes, content_type: str = "text/plain; charset=utf-8", status: int = 200):
    request.send_response(status)
    request.send_header("Content-Type", content_type)
    request.send_header("Content-Length", str(len(body)))
    request.end_headers()
    if request.command != "HEAD":
        request.wfile.write(body)
    return True

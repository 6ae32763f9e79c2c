#!/usr/bin/env python3
"""Stand-in product web site on 127.0.0.1.

Serves site/ with the configuration management.txt enciphered (RC4 with ConfigKey) at the
primary, second and fallback addresses, and the text files in GBK as the program reads them.
Optionally points a program folder's setup.ini at the site (and drops its local copy of an
earlier run's configuration). Each module of services/ stands in for the outside services of
one tool: its handle(request) answers the requests it knows, its settings(address) gives the
setup.ini keys that point the tool at this site.

  serve.py [--port N] [--key KEY] [--setup-ini PATH] [--address-file PATH]
"""
import argparse
import http.server
import importlib
import os
import pathlib
import shutil
import sys
import tempfile
import threading
import time

HERE = pathlib.Path(__file__).resolve().parent
DEFAULT_KEY = "<-KipaLod4.2/q/q->"
CONFIG_PATHS = ["soft/tradelark/management.txt", "soft/tradelark/upc_management.txt"]


def rc4(data: bytes, key: bytes) -> bytes:
    state = list(range(256))
    j = 0
    for i in range(256):
        j = (j + state[i] + key[i % len(key)]) & 0xFF
        state[i], state[j] = state[j], state[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) & 0xFF
        j = (j + state[i]) & 0xFF
        state[i], state[j] = state[j], state[i]
        out.append(byte ^ state[(state[i] + state[j]) & 0xFF])
    return bytes(out)


def gbk_lines(text: str) -> bytes:
    """The program's texts: GBK with CR LF line ends."""
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("gbk")


def build_site(root: pathlib.Path, address: str, key: str) -> None:
    shutil.copytree(HERE / "site", root, dirs_exist_ok=True)
    for text_file in root.rglob("*.txt"):
        text_file.write_bytes(gbk_lines(text_file.read_text(encoding="utf-8")))
    config = (HERE / "management.txt").read_text(encoding="utf-8").replace("{site}", address)
    # Values sit between their tags; the file's own line breaks between tags are harmless.
    enciphered = rc4(gbk_lines(config), key.encode("gbk"))
    for path in CONFIG_PATHS:
        target = root / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(enciphered)


def set_ini_keys(path: pathlib.Path, section: str, values: dict) -> None:
    """Sets keys of one section, keeping every other line and byte of the file."""
    lines = path.read_bytes().decode("latin-1").splitlines() if path.exists() else []
    header = f"[{section}]".lower()
    start = next((n for n, line in enumerate(lines) if line.strip().lower() == header), None)
    if start is None:
        lines += ([""] if lines else []) + [f"[{section}]"]
        start = len(lines) - 1
    end = next((n for n in range(start + 1, len(lines)) if lines[n].strip().startswith("[")), len(lines))
    for key, value in values.items():
        found = next((n for n in range(start + 1, end) if lines[n].split("=", 1)[0].strip().lower() == key.lower()), None)
        if found is None:
            lines.insert(end, f"{key}={value}")
            end += 1
        else:
            lines[found] = f"{key}={value}"
    path.write_bytes(("\r\n".join(lines) + "\r\n").encode("latin-1"))


def load_services() -> list:
    sys.path.insert(0, str(HERE))
    return [importlib.import_module(f"services.{path.stem}")
            for path in sorted((HERE / "services").glob("*.py")) if not path.stem.startswith("_")]


def settings_for(address: str, key: str, services=()) -> dict:
    """The settings that point the program folder at this site, by section."""
    settings = {
        "TradelarkMain": {
            "ConfigKey": key,
            "ProductServerAddress": address,
            "SecondServerAddress": address,
            "ProductSiteAddress": address,
        },
        "Update": {"ProductSiteAddress": address},
        "9zAssist": {"ProductSiteAddress": address},
    }
    for service in services:
        for section, values in service.settings(address).items():
            settings.setdefault(section, {}).update(values)
    return settings


def stop_when_parent_ends(server: http.server.ThreadingHTTPServer) -> None:
    """Ends the site once the process that started it is gone (an interrupted run leaves none behind)."""
    parent = os.getppid()

    def watch() -> None:
        while os.getppid() == parent:
            time.sleep(0.5)
        server.shutdown()

    threading.Thread(target=watch, daemon=True).start()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--key", default=DEFAULT_KEY)
    parser.add_argument("--setup-ini", type=pathlib.Path)
    parser.add_argument("--address-file", type=pathlib.Path)
    args = parser.parse_args()

    root = pathlib.Path(tempfile.mkdtemp(prefix="tradelark-site-"))
    services = load_services()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=str(root), **kw)

        def do_GET(self):
            if not any(service.handle(self) for service in services):
                super().do_GET()

        def do_POST(self):
            if not any(service.handle(self) for service in services):
                self.send_error(404)

        def log_message(self, fmt, *a):
            sys.stderr.write("product-site: " + (fmt % a) + "\n")

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    address = f"http://127.0.0.1:{server.server_address[1]}"
    build_site(root, address, args.key)
    if args.setup_ini:
        for section, values in settings_for(address, args.key, services).items():
            set_ini_keys(args.setup_ini, section, values)
        # The site gets a new port every run; the program's one-day copy of an earlier run's
        # configuration would point it at a site that is gone.
        (args.setup_ini.parent / "RunSetup.vmc").unlink(missing_ok=True)
    if args.address_file:
        args.address_file.write_text(address + "\n")
    print(address, flush=True)
    stop_when_parent_ends(server)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

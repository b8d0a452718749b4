#!/usr/bin/env python3
"""Serves a web build: the .br or .gz twin of a file when the browser accepts that encoding,
the right Content-Type (application/wasm for the code), cache headers that let a browser
keep content-hashed files for good while it asks again each time for the page and the service
worker, and an ETag on every answer so that asking again costs a 304 when nothing changed.

    serve-web.py [--lan] [--log] [--no-etag] PORT DIR
                     (PORT 0: any free port, printed on the first line)

Only this machine reaches it (127.0.0.1) unless --lan serves it on every address. --log prints
one line per answer ("GET /index.html 200 4120 br": method, path, status, body bytes, encoding);
--no-etag answers as a static server without validators would, to try the page against one.
"""
import hashlib
import http.server
import pathlib
import re
import subprocess
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".json": "application/json",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


class EntityTags:
    """A strong ETag per served file, from its bytes; worked out again when the file changes."""

    def __init__(self):
        self._known = {}
        self._lock = threading.Lock()

    def of(self, file: pathlib.Path, data: bytes) -> str:
        stat = file.stat()
        key = (str(file), stat.st_mtime_ns, stat.st_size)
        with self._lock:
            tag = self._known.get(key)
        if tag is None:
            tag = '"' + hashlib.sha256(data).hexdigest()[:20] + '"'
            with self._lock:
                self._known[key] = tag
        return tag


def matches(header: str, tag: str) -> bool:
    """If-None-Match holds the tag (weak or strong) or is "*"."""
    for part in header.split(","):
        candidate = part.strip()
        if candidate == "*" or candidate.removeprefix("W/") == tag:
            return True
    return False


def accepted(header: str) -> set:
    names = set()
    for part in header.split(","):
        name, _, parameters = part.strip().partition(";")
        if parameters.strip().replace(" ", "") not in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
            names.add(name.strip().lower())
    return names


class Handler(http.server.BaseHTTPRequestHandler):
    root: pathlib.Path
    tags = EntityTags()
    log = False
    send_tags = True
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.respond(body=True)

    def do_HEAD(self):
        self.respond(body=False)

    def respond(self, body: bool):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = "index.html" if path.endswith("/") else path.lstrip("/")
        file = (self.root / name).resolve()
        if self.root not in file.parents or not file.is_file() or file.suffix in (".br", ".gz"):
            self.send_error(404)
            return
        encoding = None
        served = file
        wanted = accepted(self.headers.get("Accept-Encoding", ""))
        for token, suffix in ENCODINGS:
            twin = file.with_name(file.name + suffix)
            if token in wanted and twin.is_file():
                encoding, served = token, twin
                break
        data = served.read_bytes()
        tag = self.tags.of(served, data) if self.send_tags else None
        unchanged = tag is not None and matches(self.headers.get("If-None-Match", ""), tag)
        self.send_response(304 if unchanged else 200)
        if tag:
            self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        if HASHED.search(file.name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        if unchanged:
            self.end_headers()
            self.log_answer(304, 0, encoding)
            return
        self.send_header("Content-Type", TYPES.get(file.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if body:
            self.wfile.write(data)
        self.log_answer(200, len(data) if body else 0, encoding)

    def log_answer(self, status: int, size: int, encoding):
        if self.log:
            print(f"{self.command} {self.path} {status} {size} {encoding or 'identity'}",
                  flush=True)

    def log_message(self, format, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that leaves in the middle of a download is no fault of the server.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def lan_addresses() -> list:
    """This machine's IPv4 addresses as `hostname -I` lists them (none when it cannot say)."""
    try:
        listed = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=5,
                                check=True).stdout.split()
    except (OSError, subprocess.SubprocessError):
        return []
    return [address for address in listed if re.fullmatch(r"[0-9.]+", address)]


def main() -> int:
    arguments = sys.argv[1:]
    switches = {name for name in ("--lan", "--log", "--no-etag") if name in arguments}
    arguments = [argument for argument in arguments if argument not in switches]
    lan = "--lan" in switches
    if len(arguments) != 2 or not arguments[0].isdigit():
        print(__doc__.strip(), file=sys.stderr)
        return 2
    port, root = int(arguments[0]), pathlib.Path(arguments[1]).resolve()
    if not (root / "index.html").is_file():
        print(f"{root} holds no web build (scripts/web.sh makes it)", file=sys.stderr)
        return 1
    Handler.root = root
    Handler.log = "--log" in switches
    Handler.send_tags = "--no-etag" not in switches
    server = Server(("0.0.0.0" if lan else "127.0.0.1", port), Handler)
    port = server.server_address[1]
    print(f"Serving {root} on http://127.0.0.1:{port}/", flush=True)
    if lan:
        for address in lan_addresses():
            print(f"  and on this network at http://{address}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Serves a web build: the .br or .gz twin of a file when the browser accepts that encoding,
the right Content-Type (application/wasm for the code), and cache headers that let a browser
keep content-hashed files for good while it asks again each time for the page and the service
worker.

    serve-web.py PORT DIR    (PORT 0: any free port, printed on the first line)
"""
import http.server
import pathlib
import re
import sys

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


def accepted(header: str) -> set:
    names = set()
    for part in header.split(","):
        name, _, parameters = part.strip().partition(";")
        if parameters.strip().replace(" ", "") not in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
            names.add(name.strip().lower())
    return names


class Handler(http.server.BaseHTTPRequestHandler):
    root: pathlib.Path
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
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(file.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if HASHED.search(file.name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)

    def log_message(self, format, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that leaves in the middle of a download is no fault of the server.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    port, root = int(sys.argv[1]), pathlib.Path(sys.argv[2]).resolve()
    if not (root / "index.html").is_file():
        print(f"{root} holds no web build (scripts/web.sh makes it)", file=sys.stderr)
        return 1
    Handler.root = root
    server = Server(("", port), Handler)
    print(f"Serving {root} on http://localhost:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

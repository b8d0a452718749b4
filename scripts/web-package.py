#!/usr/bin/env python3
"""Lays out the web build as it ships: content-hashed code, data, sounds and icons, the page, the
web app manifest and the service worker that precaches them, with .gz and .br copies of every
large file.

    web-package.py LINKED_DIR OUT_DIR [--debug]

LINKED_DIR holds emcc's game.js, game.wasm and game.data. A debug package lets the page pass
its `?args=` query to the game; a release page ignores it.
"""
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGE_SOURCES = ROOT / "src/platform/web"
PAGE_SCRIPTS = ("page-access.js", "page-offline.js")
ICON_ART = ROOT / "packaging/studio.pandash.PanDash.svg"
# Left out of game.data by the link (src/app/CMakeLists.txt): the page fetches them once the
# menu shows and writes them into /assets/sounds.
SOUNDS = ROOT / "assets/sounds"
# The loading page's colour: the splash screen and the status bar match it.
PAGE_COLOUR = "#14161f"
# Files this small gain nothing from a compressed twin.
COMPRESS_FROM_BYTES = 1024
COMPRESSIBLE = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".svg"}


def content_hash(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_copy(source: pathlib.Path, out: pathlib.Path, stem: str) -> str:
    data = source.read_bytes()
    name = f"{stem}.{content_hash(data)}{source.suffix}"
    (out / name).write_bytes(data)
    return name


def render_icon(svg: str, size: int, target: pathlib.Path) -> None:
    subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                    "--output", str(target)], input=svg.encode(), check=True)


def maskable_svg(art: str) -> str:
    """The art inside the central 80 % circle a launcher may crop to, on the page colour."""
    inner = art.split(">", 1)[1].rsplit("</svg>", 1)[0]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            'viewBox="0 0 256 256">'
            f'<rect width="256" height="256" fill="{PAGE_COLOUR}"/>'
            f'<g transform="translate(51.2 51.2) scale(0.6)">{inner}</g></svg>')


def make_icons(out: pathlib.Path, work: pathlib.Path) -> list:
    art = ICON_ART.read_text()
    icons = []
    for size, purpose, svg in ((192, "any", art), (512, "any", art),
                               (512, "maskable", maskable_svg(art))):
        raw = work / f"icon-{purpose}-{size}.png"
        render_icon(svg, size, raw)
        name = hashed_copy(raw, out, f"icon-{purpose}-{size}")
        icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                      "purpose": purpose})
    return icons


def pack_sounds(out: pathlib.Path) -> dict:
    """All sounds in one file, with where each one lies in it."""
    packed = bytearray()
    entries = []
    for sound in sorted(SOUNDS.glob("*.wav")):
        data = sound.read_bytes()
        entries.append([sound.name, len(packed), len(packed) + len(data)])
        packed += data
    name = f"sounds.{content_hash(bytes(packed))}.data"
    (out / name).write_bytes(packed)
    return {"url": name, "size": len(packed), "entries": entries}


def make_favicon(out: pathlib.Path, work: pathlib.Path) -> str:
    """The tab's icon: a page that linked the 192 px icon made every first visit download it
    beside the game."""
    raw = work / "favicon-32.png"
    render_icon(ICON_ART.read_text(), 32, raw)
    return hashed_copy(raw, out, "favicon-32")


def write_manifest(out: pathlib.Path, icons: list) -> str:
    manifest = {
        "name": "Pan Dash",
        "short_name": "Pan Dash",
        "description": "Run along the road of blocks into the frying pan.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": PAGE_COLOUR,
        "background_color": PAGE_COLOUR,
        "icons": icons,
    }
    data = json.dumps(manifest, indent=2).encode()
    name = f"manifest.{content_hash(data)}.webmanifest"
    (out / name).write_bytes(data)
    return name


def compress(out: pathlib.Path) -> None:
    for path in sorted(out.iterdir()):
        if path.suffix not in COMPRESSIBLE or path.stat().st_size < COMPRESS_FROM_BYTES:
            continue
        data = path.read_bytes()
        (path.parent / (path.name + ".gz")).write_bytes(gzip.compress(data, 9, mtime=0))
        subprocess.run(["brotli", "--force", "--quality=11", "-o",
                        str(path) + ".br", str(path)], check=True)


def page_scripts() -> str:
    """The page's own helpers, written into it: no request of their own before the game's."""
    return "\n".join((PAGE_SOURCES / name).read_text() for name in PAGE_SCRIPTS)


def main() -> int:
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--debug"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    linked, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    debug = len(sys.argv) == 4
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    work = out.parent / (out.name + "-work")
    work.mkdir(exist_ok=True)

    files = {}
    for kind in ("js", "wasm", "data"):
        source = linked / f"game.{kind}"
        files[kind] = {"url": hashed_copy(source, out, "game"), "size": source.stat().st_size}
    sounds = pack_sounds(out)
    icons = make_icons(out, work)
    favicon = make_favicon(out, work)
    manifest = write_manifest(out, icons)
    shutil.rmtree(work)

    # Every file the game needs offline (the manifest's icons are the browser's to fetch when it
    # installs the game); the worker's cache is named after all of them, so a new build replaces
    # the whole set at once.
    precache = ["./", manifest, sounds["url"], favicon] + [f["url"] for f in files.values()]
    page = (PAGE_SOURCES / "index.html").read_text()
    page = (page.replace("@PAGE_SCRIPTS@", page_scripts())
            .replace("@GAME_FILES@", json.dumps(files))
            .replace("@SOUNDS@", json.dumps(sounds))
            .replace("@PRECACHE@", json.dumps(precache))
            .replace("@DEBUG_BUILD@", "true" if debug else "false")
            .replace("@MANIFEST@", manifest)
            .replace("@FAVICON@", favicon)
            .replace("@TOUCH_ICON@", icons[0]["src"]))
    # The page and the worker agree on which build's downloads the worker may take.
    build = content_hash(page.encode())
    page = page.replace("@BUILD@", build)
    (out / "index.html").write_text(page)

    version = content_hash("\n".join(precache).encode() + page.encode())
    worker = (PAGE_SOURCES / "service-worker.js").read_text()
    worker = (worker.replace("@VERSION@", version)
              .replace("@BUILD@", build)
              .replace("@PRECACHE@", json.dumps(precache)))
    (out / "sw.js").write_text(worker)

    compress(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())

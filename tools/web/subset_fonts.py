#!/usr/bin/env python3
"""Cuts the game's fonts to the characters its texts use, for the browser build.

DejaVu Sans (regular and bold) keeps Latin, Latin-1, Latin Extended-A, Greek, Cyrillic and
general punctuation, so that any name a player types in those scripts still shows. Noto Sans
CJK keeps its four faces (Japanese, Korean, Simplified and Traditional Chinese, in Debian's
order, which the text code indexes) as one collection, cut to the characters of the given
texts. Reads Debian's fonts (fonts-dejavu-core, fonts-noto-cjk).
"""
import argparse
import csv
import os
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

DEJAVU = "/usr/share/fonts/truetype/dejavu"
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
WESTERN_RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x370, 0x3FF), (0x400, 0x4FF), (0x2000, 0x206F),
                  (0x20A0, 0x20BF), (0x2190, 0x21FF), (0x25A0, 0x25FF), (0x2600, 0x26FF)]


def collect_text(paths):
    chars = set()
    for path in paths:
        p = pathlib.Path(path)
        files = [p] if p.is_file() else sorted(
            f for f in p.rglob("*") if f.suffix in (".cpp", ".h", ".csv", ".json"))
        for f in files:
            chars.update(f.read_text(encoding="utf-8", errors="ignore"))
    return {ord(c) for c in chars if ord(c) >= 0x20}


def options():
    o = subset.Options()
    o.layout_features = ["*"]
    o.name_IDs = ["*"]
    o.notdef_outline = True
    o.hinting = False
    o.desubroutinize = True
    return o


def cut(font, codepoints):
    s = subset.Subsetter(options())
    s.populate(unicodes=codepoints)
    s.subset(font)
    return font


CJK_FACES = {"Japanese": 0, "Korean": 1, "Simplified Chinese": 2, "Traditional Chinese": 3}


def check_table(csv_path, out):
    """Every character of every language's column must be in the font that draws it."""
    dejavu = set(TTFont(out / "truetype/dejavu/DejaVuSans.ttf").getBestCmap())
    faces = TTCollection(out / "opentype/noto/NotoSansCJK-Regular.ttc").fonts
    cjk = [set(face.getBestCmap()) for face in faces]
    missing = {}
    with open(csv_path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    header = rows[0]
    for row in rows[1:]:
        for column, text in zip(header[1:], row[1:]):
            face = CJK_FACES.get(column)
            for ch in text:
                if ch.isspace():
                    continue
                cp = ord(ch)
                # CJK script in any language's text (a language's own name) is drawn with the
                # CJK font, and the CJK languages fall back to DejaVu, as the game does.
                faces_to_try = cjk if face is None else [cjk[face]]
                found = cp in dejavu or any(cp in f for f in faces_to_try)
                if not found:
                    missing.setdefault(column, set()).add(ch)
    if missing:
        for column, chars in sorted(missing.items()):
            print(f"{csv_path}: {column}: no glyph for {''.join(sorted(chars))!r}", file=sys.stderr)
        sys.exit(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="folder that becomes /usr/share/fonts")
    parser.add_argument("--text", action="append", default=[],
                        help="a file or folder whose characters are kept")
    args = parser.parse_args()
    used = collect_text(args.text)
    western = set(used)
    for lo, hi in WESTERN_RANGES:
        western.update(range(lo, hi + 1))
    out = pathlib.Path(args.out)
    (out / "truetype/dejavu").mkdir(parents=True, exist_ok=True)
    (out / "opentype/noto").mkdir(parents=True, exist_ok=True)
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        font = cut(TTFont(os.path.join(DEJAVU, name)), western)
        font.save(out / "truetype/dejavu" / name)
    cjk = set(used)
    cjk.update(range(0x20, 0x7F))
    cjk.update(range(0x3000, 0x3040))  # CJK punctuation
    cjk.update(range(0xFF00, 0xFFF0))  # full-width forms
    collection = TTCollection(NOTO_CJK)
    faces = [cut(face, cjk) for face in collection.fonts]
    merged = TTCollection()
    merged.fonts = faces
    merged.save(out / "opentype/noto/NotoSansCJK-Regular.ttc")
    for csv_path in [t for t in args.text if t.endswith(".csv")]:
        check_table(csv_path, out)
    size = sum(f.stat().st_size for f in out.rglob("*") if f.is_file())
    print(f"fonts cut to {len(used)} characters of text: {size // 1024} KiB", file=sys.stderr)


if __name__ == "__main__":
    main()

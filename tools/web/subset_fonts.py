#!/usr/bin/env python3
"""Cuts the game's fonts to the characters its texts use, for the browser build.

DejaVu Sans (regular and bold) keeps Latin, Latin-1, Latin Extended-A, Greek, Cyrillic and
general punctuation, so that any name a player types in those scripts still shows. Noto Sans
CJK keeps its four faces (Japanese, Korean, Simplified and Traditional Chinese, in Debian's
order, which the text code indexes) as one collection, cut to the characters of the given
texts. Reads Debian's fonts (fonts-dejavu-core, fonts-noto-cjk).
"""
import argparse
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
    size = sum(f.stat().st_size for f in out.rglob("*") if f.is_file())
    print(f"fonts cut to {len(used)} characters of text: {size // 1024} KiB", file=sys.stderr)


if __name__ == "__main__":
    main()

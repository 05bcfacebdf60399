#!/usr/bin/python3
"""Writes the label target's seeds: small subsets of the test fonts (the capitals of the end's message, one
CFF face and one TrueType face), and faces made from them whose metrics lie: the line's ascender below its
descender, the largest ascender and the lowest descender over an em of 16 units, and the em of 16 units alone.
Each file starts with the byte that picks the request and the screen (label_fuzz.cpp).

    make_face_seeds.py DIR

Needs Debian's python3-fonttools and the fonts of fonts-comic-neue and fonts-dejavu-extra."""

import io
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FONTS = {
    "comic_neue": "/usr/share/fonts/opentype/comic-neue/ComicNeue-BoldItalic.otf",  # CFF outlines
    "dejavu": "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",  # TrueType outlines, hinted
}
MESSAGE = "YOU HAVE YOU HAVE FAILED EARTH IS DEAD"

# The request bytes: the label's own (bold italic, 18 points, 1920 x 1080, the message), and a plain request,
# for which a face that is bold and italic is drawn as it is.
LABEL_REQUEST = 0x00
PLAIN_REQUEST = 0x01

# name: (hhea ascender, hhea descender, head unitsPerEm); None keeps the subset's own.
LIES = {
    "inverted": (-100, 100, None),
    "huge": (32767, -32768, 16),
    "tiny_em": (None, None, 16),
}


def load(data):
    # The timestamps are kept, so that the same fonts give the same seeds.
    return TTFont(io.BytesIO(data), recalcTimestamp=False)


def saved(font):
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def subset_of(path):
    font = TTFont(path, recalcTimestamp=False)
    options = subset.Options()
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # a tool's timestamp, which the subsetter does not know
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=MESSAGE)
    subsetter.subset(font)
    return saved(font)


def lying(data, ascender, descender, units_per_em):
    font = load(data)
    if ascender is not None:
        font["hhea"].ascent = ascender
        font["hhea"].descent = descender
    if units_per_em is not None:
        font["head"].unitsPerEm = units_per_em
    return saved(font)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_face_seeds.py DIR")
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, path in FONTS.items():
        face = subset_of(path)
        (folder / f"{name}.face").write_bytes(bytes([LABEL_REQUEST]) + face)
        (folder / f"{name}_plain.face").write_bytes(bytes([PLAIN_REQUEST]) + face)
        for lie, metrics in LIES.items():
            (folder / f"{name}_{lie}.face").write_bytes(bytes([LABEL_REQUEST]) + lying(face, *metrics))


if __name__ == "__main__":
    main()

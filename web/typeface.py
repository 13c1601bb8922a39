#!/usr/bin/env python3
"""A typeface for the page, from one of Debian's (with fontTools).

    typeface.py SOURCE OUT [UNICODES]

With UNICODES (pyftsubset's form, "U+0020-007E,U+060C,..."), OUT holds only
the glyphs of those characters, the shaping features kept; without, every
glyph. Either way a face that draws the hyphen only as U+2010 (Noto Naskh
Arabic has no glyph for the ASCII one) draws U+002D with that glyph, so the
hyphens of the text are never left to another face.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HYPHEN, UNICODE_HYPHEN = 0x2D, 0x2010


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit('usage: typeface.py SOURCE OUT [UNICODES]')
    source, out = sys.argv[1], sys.argv[2]
    font = TTFont(source)
    if len(sys.argv) == 4:
        options = subset.Options()
        options.layout_features = ['*']
        subsetter = subset.Subsetter(options)
        wanted = subset.parse_unicodes(sys.argv[3]) + [UNICODE_HYPHEN]
        subsetter.populate(unicodes=wanted)
        subsetter.subset(font)
    for table in font['cmap'].tables:
        if table.isUnicode() and HYPHEN not in table.cmap and UNICODE_HYPHEN in table.cmap:
            table.cmap[HYPHEN] = table.cmap[UNICODE_HYPHEN]
    font.save(out)


if __name__ == '__main__':
    main()

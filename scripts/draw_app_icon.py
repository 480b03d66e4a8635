#!/usr/bin/python3
"""Draws the desktop icon of the installed program (packaging/icons/domicra-SIZE.png): a gold
house on a navy tile, in the colours of the site images. The committed PNGs are what the install
uses; run this only to redraw them. Needs Debian's python3-pil."""
import os

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "packaging", "icons")
SIZES = (16, 24, 32, 48, 64, 128, 256)
BIG = 1024


def draw():
    img = Image.new("RGBA", (BIG, BIG), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # Navy tile with a lighter top, a thin gold rim.
    tile = Image.new("RGBA", (BIG, BIG), (0, 0, 0, 0))
    grad = Image.new("RGBA", (BIG, BIG))
    gd = ImageDraw.Draw(grad)
    for y in range(BIG):
        t = y / BIG
        gd.line([(0, y), (BIG, y)], fill=(int(52 - 30 * t), int(92 - 46 * t), int(148 - 64 * t), 255))
    mask = Image.new("L", (BIG, BIG), 0)
    ImageDraw.Draw(mask).rounded_rectangle((40, 40, BIG - 40, BIG - 40), 190, fill=255)
    tile.paste(grad, (0, 0), mask)
    img.alpha_composite(tile)
    d.rounded_rectangle((40, 40, BIG - 40, BIG - 40), 190, outline=(214, 172, 74, 255), width=26)
    gold = (236, 196, 104, 255)
    gold_dark = (196, 146, 52, 255)
    # The house: roof, chimney, walls, door and a window.
    d.polygon([(512, 196), (842, 486), (760, 486), (760, 808), (264, 808), (264, 486), (182, 486)], fill=gold)
    d.polygon([(512, 196), (842, 486), (800, 486), (512, 240)], fill=gold_dark)
    d.rectangle((660, 250, 730, 390), fill=gold)
    d.rectangle((452, 590, 572, 808), fill=(24, 44, 78, 255))
    d.rectangle((330, 540, 410, 620), fill=(24, 44, 78, 255))
    d.rectangle((614, 540, 694, 620), fill=(24, 44, 78, 255))
    d.line([(370, 540), (370, 620)], fill=gold, width=12)
    d.line([(330, 580), (410, 580)], fill=gold, width=12)
    d.line([(654, 540), (654, 620)], fill=gold, width=12)
    d.line([(614, 580), (694, 580)], fill=gold, width=12)
    d.rectangle((220, 808, 804, 846), fill=gold_dark)
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    big = draw()
    for size in SIZES:
        path = os.path.join(OUT, f"domicra-{size}.png")
        big.resize((size, size), Image.LANCZOS).save(path, optimize=True)
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Draws the fixed site images (data/Domicra_Images/*.gif) and the embedded presenting banner
(src/site/presenting.gif). The committed GIFs are what the build uses; run this only to redraw them.

Needs Debian's python3-pil and the fonts-dejavu-core and fonts-liberation packages.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGES = os.path.join(ROOT, "data", "Domicra_Images")
PRESENTING = os.path.join(ROOT, "src", "site", "presenting.gif")

FONTS = "/usr/share/fonts/truetype"
SANS_BOLD = FONTS + "/dejavu/DejaVuSans-Bold.ttf"
SANS = FONTS + "/dejavu/DejaVuSans.ttf"
SERIF_ITALIC = FONTS + "/liberation/LiberationSerif-BoldItalic.ttf"
SERIF_BOLD = FONTS + "/liberation/LiberationSerif-Bold.ttf"

# One palette for every picture: deep navy, a lighter blue, warm gold and white.
NAVY_TOP = (44, 86, 140)
NAVY_BOTTOM = (20, 46, 84)
NAVY_EDGE = (12, 30, 58)
GOLD = (214, 172, 74)
GOLD_TOP = (244, 212, 128)
GOLD_BOTTOM = (200, 150, 52)
WHITE = (255, 255, 255)
SCALE = 4  # drawn large and reduced, for smooth edges
MATTE = (246, 246, 238)


def font(path, size):
    return ImageFont.truetype(path, size * SCALE)


def gradient(size, top, bottom):
    w, h = size
    img = Image.new("RGB", size)
    px = img.load()
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        for x in range(w):
            px[x, y] = c
    return img


def centred_text(draw, box, text, fnt, fill, dy=0):
    x0, y0, x1, y1 = box
    l, t, r, b = draw.textbbox((0, 0), text, font=fnt)
    x = x0 + (x1 - x0 - (r - l)) / 2 - l
    y = y0 + (y1 - y0 - (b - t)) / 2 - t + dy
    draw.text((x, y), text, font=fnt, fill=fill)


def save_gif(img, path):
    """Saves an RGBA picture as a GIF with an adaptive palette. Edge pixels are blended over a light
    matte (the pages' frames are light colours); pixels that are mostly clear become transparent."""
    rgba = img.convert("RGBA")
    matte = Image.new("RGBA", rgba.size, MATTE + (255,))
    flat = Image.alpha_composite(matte, rgba).convert("RGB")
    alpha = rgba.getchannel("A")
    if alpha.getextrema()[0] == 255:
        flat.convert("P", palette=Image.ADAPTIVE, colors=256).save(path, optimize=False)
        return
    pal = flat.convert("P", palette=Image.ADAPTIVE, colors=255)
    px, pa = pal.load(), alpha.load()
    for y in range(rgba.height):
        for x in range(rgba.width):
            if pa[x, y] < 110:
                px[x, y] = 255
    palette = pal.getpalette()[: 255 * 3]
    palette += [0] * (255 * 3 - len(palette)) + list(MATTE)
    pal.putpalette(palette)
    pal.save(path, transparency=255, optimize=False)


def clear(size):
    return Image.new("RGBA", size, (0, 0, 0, 0))


def house(draw, x, y, size, body, roof, door):
    """A small house: roof triangle, walls and a door; (x, y) is the top left of its size box."""
    s = size
    draw.polygon([(x + s * 0.5, y + s * 0.05), (x + s * 0.98, y + s * 0.48), (x + s * 0.02, y + s * 0.48)], fill=roof)
    draw.rectangle([x + s * 0.16, y + s * 0.46, x + s * 0.84, y + s * 0.95], fill=body)
    draw.rectangle([x + s * 0.66, y + s * 0.12, x + s * 0.78, y + s * 0.34], fill=roof)
    draw.rectangle([x + s * 0.42, y + s * 0.64, x + s * 0.58, y + s * 0.95], fill=door)


def button(label, top=NAVY_TOP, bottom=NAVY_BOTTOM, text=WHITE, accent=GOLD, size=(141, 39)):
    w, h = size[0] * SCALE, size[1] * SCALE
    img = clear((w, h))
    face = gradient((w, h), top, bottom)
    mask = Image.new("L", (w, h), 0)
    md = ImageDraw.Draw(mask)
    md.rounded_rectangle([0, 0, w - 1, h - 1], radius=8 * SCALE, fill=255)
    img.paste(face, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=8 * SCALE, outline=NAVY_EDGE, width=SCALE)
    # A thin highlight under the top edge and an accent line near the bottom.
    d.line([(8 * SCALE, 3 * SCALE), (w - 8 * SCALE, 3 * SCALE)], fill=tuple(min(255, c + 40) for c in top), width=SCALE)
    d.line([(14 * SCALE, h - 6 * SCALE), (w - 14 * SCALE, h - 6 * SCALE)], fill=accent, width=2 * SCALE)
    centred_text(d, (0, 0, w, h - 3 * SCALE), label, font(SANS_BOLD, 14), text)
    return img.resize(size, Image.LANCZOS)


def head():
    size = (460, 80)
    w, h = size[0] * SCALE, size[1] * SCALE
    img = gradient((w, h), NAVY_TOP, NAVY_BOTTOM)
    d = ImageDraw.Draw(img)
    # Roofs along the right side, a shade lighter than the sky.
    roof = (58, 104, 160)
    base = h - 6 * SCALE
    for x, s in [(300, 46), (338, 58), (384, 40), (414, 52)]:
        house(d, x * SCALE, base - s * SCALE, s * SCALE, roof, roof, roof)
    d.rectangle([0, h - 6 * SCALE, w, h], fill=GOLD)
    d.text((18 * SCALE, 12 * SCALE), "Property Showcase", font=font(SERIF_ITALIC, 30), fill=WHITE)
    d.text((20 * SCALE, 52 * SCALE), "HOMES FOR SALE  \u2022  VIRTUAL TOURS  \u2022  FINANCING", font=font(SANS, 9),
           fill=GOLD_TOP)
    return img.resize(size, Image.LANCZOS)


def logo():
    size = (240, 80)
    w, h = size[0] * SCALE, size[1] * SCALE
    img = gradient((w, h), NAVY_BOTTOM, NAVY_EDGE)
    d = ImageDraw.Draw(img)
    house(d, 12 * SCALE, 14 * SCALE, 52 * SCALE, GOLD, GOLD_TOP, NAVY_BOTTOM)
    d.text((76 * SCALE, 12 * SCALE), "Domicra", font=font(SERIF_BOLD, 34), fill=WHITE)
    d.text((78 * SCALE, 52 * SCALE), "R E A L   E S T A T E", font=font(SANS_BOLD, 10), fill=GOLD)
    d.rectangle([0, h - 6 * SCALE, w, h], fill=GOLD)
    return img.resize(size, Image.LANCZOS)


def home_icon():
    size = (25, 25)
    w = size[0] * SCALE
    img = clear((w, w))
    d = ImageDraw.Draw(img)
    house(d, 0, 0, w, NAVY_BOTTOM, NAVY_TOP, GOLD)
    return img.resize(size, Image.LANCZOS)


def property_badge():
    size = (200, 45)
    w, h = size[0] * SCALE, size[1] * SCALE
    img = clear((w, h))
    face = gradient((w, h), NAVY_TOP, NAVY_BOTTOM)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=10 * SCALE, fill=255)
    img.paste(face, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([3 * SCALE, 3 * SCALE, w - 4 * SCALE, h - 4 * SCALE], radius=8 * SCALE, outline=GOLD,
                        width=2 * SCALE)
    house(d, 14 * SCALE, 9 * SCALE, 27 * SCALE, GOLD, GOLD_TOP, NAVY_BOTTOM)
    centred_text(d, (44 * SCALE, 0, w - 8 * SCALE, h), "FOR SALE", font(SANS_BOLD, 24), WHITE)
    return img.resize(size, Image.LANCZOS)


def presenting():
    size = (469, 77)
    w, h = size[0] * SCALE, size[1] * SCALE
    img = clear((w, h))
    d = ImageDraw.Draw(img)
    centred_text(d, (0, 0, w, h - 10 * SCALE), "Presenting", font(SERIF_ITALIC, 58), NAVY_BOTTOM)
    d.line([(120 * SCALE, h - 8 * SCALE), (w - 120 * SCALE, h - 8 * SCALE)], fill=GOLD, width=3 * SCALE)
    return img.resize(size, Image.LANCZOS)


def main():
    os.makedirs(IMAGES, exist_ok=True)
    pictures = {
        "m_gallery.gif": button("Gallery"),
        "m_calculator.gif": button("Calculator"),
        "m_realtor.gif": button("Realtor"),
        "m_virtual_tour.gif": button("Virtual Tour"),
        "m_plan.gif": button("Floor Plan"),
        "m_area.gif": button("Area Map"),
        "qv_head.gif": head(),
        "qv_calc.gif": button("Calculate", top=GOLD_TOP, bottom=GOLD_BOTTOM, text=NAVY_EDGE, accent=NAVY_BOTTOM),
        "qv_home.gif": home_icon(),
        "qv_logo.gif": logo(),
        "qv_prop.gif": property_badge(),
    }
    for name, img in pictures.items():
        save_gif(img, os.path.join(IMAGES, name))
    save_gif(presenting(), PRESENTING)
    for name in sorted(pictures) + [PRESENTING]:
        path = name if os.path.isabs(name) else os.path.join(IMAGES, name)
        with Image.open(path) as check:
            print(f"{os.path.relpath(path, ROOT)}: {check.size[0]} x {check.size[1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

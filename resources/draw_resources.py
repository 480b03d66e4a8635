#!/usr/bin/python3
"""Draws the program's icons, bitmaps and cursor into resources/ (run from anywhere).

Every picture is drawn four times larger and scaled down, for smooth edges. Needs Python 3
with Pillow (Debian: python3-pil) and the DejaVu fonts (fonts-dejavu-core). The PNG files it
writes are committed, so building the program does not need this script.
"""
import math
import os
import random
import struct
import zlib

from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
S = 4  # supersampling factor

BLUE = (20, 50, 195)
GOLD = (226, 190, 72)
NAVY = (16, 32, 110)


def canvas(w, h, bg=(0, 0, 0, 0)):
    img = Image.new("RGBA", (w * S, h * S), bg)
    return img, ImageDraw.Draw(img)


def P(*pts):
    """Points in output pixels to supersampled pixels."""
    return [(x * S, y * S) for x, y in pts]


def R(x0, y0, x1, y1):
    return [x0 * S, y0 * S, x1 * S, y1 * S]


def finish(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def font(path, size):
    return ImageFont.truetype(path, size * S)


SMALL = 64 * 64  # pictures of at most this many pixels are stored uncompressed


def save(img, folder, name):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    path = os.path.join(HERE, folder, name + ".png")
    if img.width * img.height <= SMALL:
        save_stored(img, path)
    else:
        img.save(path)


def save_stored(img, path):
    """An RGBA PNG without compression and without row filters.

    The main window decodes its toolbar's pictures on its way to the screen; undoing Pillow's row
    filters and inflating took longer than the rest of reading them. Pillow cannot be told to
    leave the rows unfiltered, hence this writer of the three chunks.
    """
    img = img.convert("RGBA")
    w, h = img.size
    pixels = img.tobytes()
    rows = b"".join(b"\x00" + pixels[y * w * 4:(y + 1) * w * 4] for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 0)) + chunk(b"IEND", b""))


def vgradient(img, box, top, bottom):
    x0, y0, x1, y1 = [int(v) for v in box]
    d = ImageDraw.Draw(img)
    for y in range(y0, y1):
        t = (y - y0) / max(1, (y1 - y0 - 1))
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        d.line([(x0, y), (x1 - 1, y)], fill=c + (255,))


def centered_text(d, cx, cy, text, fnt, fill, stroke=0, stroke_fill=None):
    """Text centred on (cx, cy), given in output pixels."""
    cx, cy = cx * S, cy * S
    l, t, r, b = d.textbbox((0, 0), text, font=fnt, stroke_width=stroke)
    d.text((cx - (r - l) / 2 - l, cy - (b - t) / 2 - t), text, font=fnt, fill=fill, stroke_width=stroke,
           stroke_fill=stroke_fill)


def house(d, x, y, w, h, wall, roof, door=(120, 60, 30), window=(255, 240, 160), outline=(60, 40, 30)):
    """A simple house whose walls span x..x+w and whose roof peak is at y (output pixels)."""
    roof_h = h * 0.45
    d.polygon(P((x - w * 0.08, y + roof_h), (x + w / 2, y), (x + w * 1.08, y + roof_h)), fill=roof, outline=outline,
              width=max(1, S // 2))
    d.rectangle(R(x, y + roof_h, x + w, y + h), fill=wall, outline=outline, width=max(1, S // 2))
    dw = w * 0.2
    d.rectangle(R(x + w / 2 - dw / 2, y + h - h * 0.33, x + w / 2 + dw / 2, y + h), fill=door, outline=outline,
                width=max(1, S // 2))
    ww = w * 0.2
    for wx in (x + w * 0.1, x + w * 0.7):
        d.rectangle(R(wx, y + roof_h + h * 0.1, wx + ww, y + roof_h + h * 0.28), fill=window, outline=outline,
                    width=max(1, S // 2))


# ---------------------------------------------------------------------------------------------
# Icons

def icon_qv(bg_top, bg_bottom, letters, name):
    img, d = canvas(32, 32)
    tile = Image.new("RGBA", img.size, (0, 0, 0, 0))
    vgradient(tile, (0, 0, 32 * S, 32 * S), bg_top, bg_bottom)
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(R(1, 1, 31, 31), radius=6 * S, fill=255)
    img.paste(tile, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(R(1, 1, 31, 31), radius=6 * S, outline=(10, 20, 70), width=S)
    # A roof over the letters.
    d.line(P((5, 13), (16, 4), (27, 13)), fill=GOLD, width=int(2.6 * S), joint="curve")
    d.rectangle(R(22, 5, 24.5, 10), fill=GOLD)
    centered_text(d, 16, 21, letters, font(FONT_BOLD, 12), (255, 255, 255), stroke=S // 2, stroke_fill=(10, 20, 70))
    save(finish(img, 32, 32), "icons", name)


def icon_new():
    img, d = canvas(32, 32)
    d.polygon(P((7, 3), (20, 3), (26, 9), (26, 29), (7, 29)), fill=(255, 255, 255), outline=(70, 70, 90), width=S)
    d.polygon(P((20, 3), (20, 9), (26, 9)), fill=(215, 220, 235), outline=(70, 70, 90), width=S)
    for y in (14, 18, 22):
        d.line(P((11, y), (22, y)), fill=(170, 180, 205), width=S)
    # A spark for "new".
    cx, cy = 9, 7
    for a in range(0, 360, 45):
        r = 5.5 if a % 90 == 0 else 3.2
        d.line(P((cx, cy), (cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))),
               fill=(240, 180, 20), width=int(1.6 * S))
    d.ellipse(R(cx - 2, cy - 2, cx + 2, cy + 2), fill=(255, 225, 90))
    save(finish(img, 32, 32), "icons", "new")


def icon_open():
    img, d = canvas(16, 16)
    d.polygon(P((1, 3), (6, 3), (7.5, 4.5), (13, 4.5), (13, 13), (1, 13)), fill=(214, 160, 40), outline=(120, 80, 10),
              width=max(1, S // 2))
    d.polygon(P((3, 7), (15.5, 7), (13, 13.5), (1, 13.5)), fill=(255, 214, 90), outline=(120, 80, 10),
              width=max(1, S // 2))
    save(finish(img, 16, 16), "icons", "open")


def icon_save():
    img, d = canvas(32, 32)
    d.rounded_rectangle(R(4, 4, 28, 28), radius=2 * S, fill=(40, 80, 170), outline=(15, 30, 80), width=S)
    d.rectangle(R(9, 4.5, 23, 12), fill=(225, 230, 240), outline=(15, 30, 80), width=max(1, S // 2))
    d.rectangle(R(18, 6, 21, 11), fill=(40, 80, 170))
    d.rectangle(R(8, 17, 24, 27.5), fill=(255, 255, 255), outline=(15, 30, 80), width=max(1, S // 2))
    for y in (20, 23):
        d.line(P((10, y), (22, y)), fill=(160, 170, 200), width=S)
    save(finish(img, 32, 32), "icons", "save")


def icon_resetf():
    """The generate button: a web page with a house, and a globe. Drawn within the middle 26
    pixels, since the button shows it at its natural size."""
    img, d = canvas(32, 32)
    d.rounded_rectangle(R(4, 5, 25, 26), radius=2 * S, fill=(255, 255, 255), outline=(40, 50, 90), width=S)
    d.rectangle(R(4.5, 5.5, 24.5, 9), fill=(50, 90, 200))
    for x in (6.5, 9, 11.5):
        d.ellipse(R(x - 0.9, 7.2 - 0.9, x + 0.9, 7.2 + 0.9), fill=(255, 255, 255))
    house(d, 8, 11, 10, 11, (250, 235, 200), (200, 60, 40))
    # A globe.
    cx, cy, r = 23, 22, 5.5
    d.ellipse(R(cx - r, cy - r, cx + r, cy + r), fill=(60, 160, 90), outline=(20, 70, 40), width=S)
    d.ellipse(R(cx - r * 0.45, cy - r, cx + r * 0.45, cy + r), outline=(220, 250, 220), width=max(1, S // 2))
    d.line(P((cx - r, cy), (cx + r, cy)), fill=(220, 250, 220), width=max(1, S // 2))
    save(finish(img, 32, 32), "icons", "resetf")


def icon_reset():
    """Clear the fields: a form whose lines an eraser wipes."""
    img, d = canvas(32, 32)
    d.rectangle(R(4, 4, 24, 28), fill=(255, 255, 255), outline=(70, 70, 90), width=S)
    for i, y in enumerate((9, 14, 19, 24)):
        d.rectangle(R(7, y - 1.5, 11, y + 1.5), fill=(0, 0, 128))
        d.line(P((13, y), (21 if i < 2 else 15, y)), fill=(90, 90, 110), width=int(1.5 * S))
    d.polygon(P((17, 25), (25, 15), (30, 19), (22, 29)), fill=(240, 120, 140), outline=(120, 40, 60), width=S)
    d.polygon(P((17, 25), (20, 21.5), (25, 25.5), (22, 29)), fill=(240, 240, 250), outline=(120, 40, 60), width=S)
    save(finish(img, 32, 32), "icons", "reset")


def icon_html():
    """Reset the field names: a yellow-on-blue name tag and a turning arrow."""
    img, d = canvas(32, 32)
    d.rounded_rectangle(R(2, 6, 24, 18), radius=2 * S, fill=(0, 0, 255), outline=(0, 0, 110), width=S)
    centered_text(d, 13, 12, "Ab", font(FONT_BOLD, 9), (255, 255, 0))
    cx, cy, r = 21, 22, 7
    d.arc(R(cx - r, cy - r, cx + r, cy + r), start=200, end=110, fill=(30, 150, 60), width=int(2.6 * S))
    a = math.radians(110)
    tip = (cx + r * math.cos(a), cy + r * math.sin(a))
    d.polygon(P((tip[0] - 4, tip[1] - 3.5), (tip[0] + 3.5, tip[1] - 1), (tip[0] - 1, tip[1] + 4.5)),
              fill=(30, 150, 60))
    save(finish(img, 32, 32), "icons", "html")


def icon_help():
    img, d = canvas(32, 32)
    d.ellipse(R(2, 2, 30, 30), fill=(30, 90, 210), outline=(10, 40, 120), width=S)
    d.ellipse(R(5, 4, 27, 18), fill=(90, 145, 235))
    centered_text(d, 16, 16.5, "?", font(FONT_BOLD, 19), (255, 255, 255))
    save(finish(img, 32, 32), "icons", "help")


# ---------------------------------------------------------------------------------------------
# Bitmaps

def bitmap_about_button():
    """A small house, 30 x 31."""
    img, d = canvas(30, 31, (250, 250, 235, 255))
    vgradient(img, (0, 0, 30 * S, 20 * S), (150, 200, 250), (220, 235, 250))
    d.rectangle(R(0, 24, 30, 31), fill=(90, 170, 70))
    house(d, 6, 5, 18, 21, (245, 230, 200), (190, 50, 40))
    d.rectangle(R(0, 0, 29.7, 30.7), outline=(90, 90, 80), width=S // 2)
    save(finish(img, 30, 31), "bitmaps", "about")


def scene(w, h, seed):
    """A sunny street view of a two-storey house, w x h output pixels."""
    rnd = random.Random(seed)
    img, d = canvas(w, h, (255, 255, 255, 255))
    horizon = h * 0.62
    vgradient(img, (0, 0, w * S, horizon * S), (70, 130, 215), (190, 220, 245))
    # Clouds.
    for _ in range(5):
        cx, cy = rnd.uniform(0, w), rnd.uniform(h * 0.08, h * 0.35)
        for k in range(4):
            rx, ry = rnd.uniform(8, 16) * w / 260, rnd.uniform(4, 7) * h / 100
            ox = (k - 1.5) * rx * 0.9
            d.ellipse(R(cx + ox - rx, cy - ry, cx + ox + rx, cy + ry), fill=(250, 252, 255, 255))
    # Distant hills and lawn.
    d.ellipse(R(-w * 0.3, horizon - h * 0.16, w * 0.55, horizon + h * 0.3), fill=(110, 160, 100))
    d.ellipse(R(w * 0.35, horizon - h * 0.12, w * 1.3, horizon + h * 0.3), fill=(95, 150, 90))
    vgradient(img, (0, horizon * S, w * S, h * S), (110, 180, 80), (70, 140, 50))
    d = ImageDraw.Draw(img)
    # The house.
    hx, hw = w * 0.3, w * 0.42
    top = h * 0.22
    wall_top = h * 0.42
    base = h * 0.86
    ol = (70, 50, 40)
    d.polygon(P((hx - hw * 0.06, wall_top), (hx + hw * 0.5, top), (hx + hw * 1.06, wall_top)), fill=(150, 55, 45),
              outline=ol, width=S)
    for k in range(1, 5):  # roof tiles
        y = top + (wall_top - top) * k / 5
        half = (hw * 0.56) * k / 5
        d.line(P((hx + hw * 0.5 - half, y), (hx + hw * 0.5 + half, y)), fill=(120, 40, 35), width=max(1, S // 2))
    d.rectangle(R(hx, wall_top, hx + hw, base), fill=(245, 235, 210), outline=ol, width=S)
    d.rectangle(R(hx + hw * 0.72, top + (wall_top - top) * 0.2, hx + hw * 0.82, wall_top - 2), fill=(160, 90, 70),
                outline=ol, width=S)  # chimney
    win = (170, 210, 240)
    for row, wy in enumerate((wall_top + (base - wall_top) * 0.12, wall_top + (base - wall_top) * 0.55)):
        for col in range(4):
            if row == 1 and col in (1, 2):
                continue
            wx = hx + hw * (0.07 + col * 0.245)
            ww, wh = hw * 0.14, (base - wall_top) * 0.28
            d.rectangle(R(wx, wy, wx + ww, wy + wh), fill=win, outline=(255, 255, 255), width=S)
            d.line(P((wx + ww / 2, wy), (wx + ww / 2, wy + wh)), fill=(255, 255, 255), width=max(1, S // 2))
    dx, dw = hx + hw * 0.43, hw * 0.14
    d.rectangle(R(dx, wall_top + (base - wall_top) * 0.5, dx + dw, base), fill=(110, 60, 35), outline=ol, width=S)
    # Path, hedge and a tree.
    d.polygon(P((dx, base), (dx + dw, base), (dx + dw * 2.2, h), (dx - dw * 1.2, h)), fill=(215, 200, 170))
    for k in range(14):
        x = hx - hw * 0.1 + k * hw * 0.09
        if dx - dw < x < dx + dw * 1.5:
            continue
        d.ellipse(R(x - 5 * w / 260, base - 5 * h / 100, x + 5 * w / 260, base + 3 * h / 100), fill=(50, 120, 45))
    tx = w * 0.86
    d.rectangle(R(tx - 2 * w / 260, h * 0.5, tx + 2 * w / 260, h * 0.85), fill=(100, 70, 40))
    for k in range(6):
        ox, oy = rnd.uniform(-12, 12) * w / 260, rnd.uniform(-12, 6) * h / 100
        r = rnd.uniform(9, 13) * w / 260
        d.ellipse(R(tx + ox - r, h * 0.38 + oy - r, tx + ox + r, h * 0.38 + oy + r),
                  fill=(40 + rnd.randint(0, 30), 120 + rnd.randint(0, 30), 45))
    img = img.filter(ImageFilter.GaussianBlur(S * 0.35))
    return finish(img, w, h)


def bitmap_re_title():
    save(scene(260, 100, 7), "bitmaps", "re_title")


def bitmap_entry():
    img, d = canvas(48, 17, (0, 0, 0, 0))
    face = Image.new("RGBA", img.size)
    vgradient(face, (0, 0, 48 * S, 17 * S), (255, 240, 120), (235, 190, 20))
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(R(0, 0, 48, 17), radius=3 * S, fill=255)
    img.paste(face, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(R(0.3, 0.3, 47.7, 16.7), radius=3 * S, outline=(150, 110, 0), width=S // 2)
    centered_text(d, 24, 8.5, "Start", font(FONT_BOLD, 10), (60, 40, 0))
    save(finish(img, 48, 17), "bitmaps", "entry")


def bitmap_about_picture():
    """The about box's picture, 244 x 212: a framed house view and the product's name. Its lowest
    part is the window's own blue, where the window puts its contact labels."""
    w, h = 244, 212
    img, d = canvas(w, h, BLUE + (255,))
    view = scene(228, 120, 11)
    frame = Image.new("RGBA", (232 * S, 124 * S), (235, 215, 140, 255))
    img.paste(frame, (6 * S, 6 * S))
    big = view.resize((228 * S, 120 * S), Image.LANCZOS)
    img.paste(big, (8 * S, 8 * S))
    d = ImageDraw.Draw(img)
    centered_text(d, w / 2, 146, "Real Estate Domicra", font(FONT_SERIF_BOLD, 15), GOLD, stroke=S // 2,
                  stroke_fill=NAVY)
    centered_text(d, w / 2, 165, "listings to web sites", font(FONT_BOLD, 9), (220, 210, 120))
    save(finish(img, w, h), "bitmaps", "about_picture")


# ---------------------------------------------------------------------------------------------
# Cursor

def cursor_hand():
    """A pointing hand, 32 x 32; the tip of the finger (the hot spot) is at (9, 1)."""
    img, d = canvas(32, 32)
    ol = (0, 0, 0, 255)
    white = (255, 255, 255, 255)
    w = S  # outline width
    # Index finger.
    d.rounded_rectangle(R(7, 0.5, 11.5, 16), radius=2.2 * S, fill=white, outline=ol, width=w)
    # The other three fingers, folded.
    for i, x in enumerate((11.5, 15.5, 19.5)):
        d.rounded_rectangle(R(x, 9 + i * 0.6, x + 4.2, 18), radius=2 * S, fill=white, outline=ol, width=w)
    # Thumb.
    d.polygon(P((7.5, 15), (3.5, 12), (1.6, 13.4), (5.5, 20), (7.5, 21)), fill=white, outline=ol)
    d.line(P((7.5, 15), (3.5, 12), (1.6, 13.4), (5.5, 20)), fill=ol, width=w, joint="curve")
    # Palm.
    d.rounded_rectangle(R(6, 14, 23.7, 27), radius=4 * S, fill=white, outline=ol, width=w)
    # Cover the seams inside the palm.
    d.rectangle(R(7.3, 12, 22.4, 16.5), fill=white)
    for x in (11.5, 15.5, 19.5):
        d.line(P((x, 9.5), (x, 15)), fill=ol, width=max(1, S // 2))
    save(finish(img, 32, 32), "cursors", "h_point")


def main():
    icon_qv((40, 80, 220), (10, 30, 140), "QV", "QV")
    icon_qv((60, 150, 110), (20, 90, 60), "QV", "QVA")
    icon_new()
    icon_open()
    icon_save()
    icon_resetf()
    icon_reset()
    icon_html()
    icon_help()
    bitmap_about_button()
    bitmap_re_title()
    bitmap_entry()
    bitmap_about_picture()
    cursor_hand()


if __name__ == "__main__":
    main()

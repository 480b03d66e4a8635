#!/usr/bin/python3
"""Draws the nine pictures of the sample listing (examples/Sample/*.jpg): the agent's portrait,
the area map, the house, the floor plan and five rooms, as flat illustrations in one palette.

The committed JPEGs are what the build stages; run this only to redraw them:
    scripts/draw_sample_pictures.py [OUTPUT_FOLDER]
Needs Debian's python3-pil and the fonts-dejavu-core and fonts-liberation packages.
Every scene is drawn from fixed random seeds, so a redraw gives the same pictures.
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "examples", "Sample")

S = 2  # drawn at twice the size and reduced, for smooth edges
FONTS = "/usr/share/fonts/truetype"
SANS = FONTS + "/dejavu/DejaVuSans.ttf"
SANS_BOLD = FONTS + "/dejavu/DejaVuSans-Bold.ttf"
SERIF_BOLD = FONTS + "/liberation/LiberationSerif-Bold.ttf"
SERIF_ITALIC = FONTS + "/liberation/LiberationSerif-Italic.ttf"

# The palette shared by every picture.
NAVY = (38, 62, 102)
NAVY_DARK = (24, 40, 70)
GOLD = (212, 170, 76)
CREAM = (246, 241, 230)
PAPER = (251, 250, 246)
SAGE = (136, 160, 134)
TERRACOTTA = (196, 110, 78)
CHARCOAL = (60, 64, 72)
WHITE = (252, 252, 250)
OAK = (204, 164, 118)
WALNUT = (132, 90, 60)
LEAF = (92, 138, 76)
LEAF_DARK = (58, 100, 60)
LEAF_LIGHT = (138, 178, 98)
SKY_TOP = (120, 176, 222)
SKY_LOW = (214, 234, 244)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(c, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in c)


def font(path, size):
    return ImageFont.truetype(path, int(round(size * S)))


def scaled(points):
    return [(x * S, y * S) for x, y in points]


def bezier(p0, p1, p2, p3, n=24):
    out = []
    for i in range(n + 1):
        t = i / n
        a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
        out.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return out


class Pen:
    """Draws shapes into a coverage mask (255 inside), in picture coordinates."""

    def __init__(self, size):
        self.mask = Image.new("L", size, 0)
        self.d = ImageDraw.Draw(self.mask)

    def poly(self, points, v=255):
        self.d.polygon(scaled(points), fill=v)
        return self

    def rect(self, box, v=255, radius=0):
        b = [c * S for c in box]
        if radius:
            self.d.rounded_rectangle(b, radius * S, fill=v)
        else:
            self.d.rectangle(b, fill=v)
        return self

    def ellipse(self, box, v=255):
        self.d.ellipse([c * S for c in box], fill=v)
        return self

    def line(self, points, width, v=255):
        self.d.line(scaled(points), fill=v, width=max(1, int(round(width * S))), joint="curve")
        return self


class Canvas:
    def __init__(self, w, h, bg=WHITE):
        self.w, self.h = w, h
        self.img = Image.new("RGB", (w * S, h * S), bg)
        self.draw = ImageDraw.Draw(self.img)

    def pen(self):
        return Pen(self.img.size)

    def poly(self, points, fill, outline=None, width=1):
        self.draw.polygon(scaled(points), fill=fill)
        if outline:
            self.line(list(points) + [points[0]], outline, width)

    def rect(self, box, fill, outline=None, width=1, radius=0):
        b = [c * S for c in box]
        w = max(1, int(round(width * S))) if outline else 0
        if radius:
            self.draw.rounded_rectangle(b, radius * S, fill=fill, outline=outline, width=w)
        else:
            self.draw.rectangle(b, fill=fill, outline=outline, width=w)

    def ellipse(self, box, fill, outline=None, width=1):
        w = max(1, int(round(width * S))) if outline else 0
        self.draw.ellipse([c * S for c in box], fill=fill, outline=outline, width=w)

    def line(self, points, fill, width=1):
        self.draw.line(scaled(points), fill=fill, width=max(1, int(round(width * S))), joint="curve")

    def arc(self, box, start, end, fill, width=1):
        self.draw.arc([c * S for c in box], start, end, fill=fill, width=max(1, int(round(width * S))))

    def text(self, xy, s, fnt, fill, anchor="la"):
        self.draw.text((xy[0] * S, xy[1] * S), s, font=fnt, fill=fill, anchor=anchor)

    def rotated_text(self, xy, s, fnt, fill, angle):
        """Text centred on xy, turned counter-clockwise by angle degrees."""
        box = self.draw.textbbox((0, 0), s, font=fnt)
        tw, th = box[2] - box[0] + 8, box[3] - box[1] + 8
        layer = Image.new("L", (tw, th), 0)
        ImageDraw.Draw(layer).text((4 - box[0], 4 - box[1]), s, font=fnt, fill=255)
        layer = layer.rotate(angle, resample=Image.BICUBIC, expand=True)
        x, y = int(xy[0] * S - layer.width / 2), int(xy[1] * S - layer.height / 2)
        self.img.paste(fill, (x, y, x + layer.width, y + layer.height), layer)

    def blend(self, pen, color, opacity=1.0, blur=0.0):
        mask = pen.mask
        if blur:
            mask = mask.filter(ImageFilter.GaussianBlur(blur * S))
        if opacity < 1.0:
            mask = mask.point(lambda v: int(v * opacity))
        self.img.paste(color, (0, 0) + self.img.size, mask)

    def gradient(self, pen, c0, c1, a, b, vertical=True):
        """Fills the pen's shape with a linear gradient from c0 at a to c1 at b (y or x)."""
        n = self.img.height if vertical else self.img.width
        ramp = Image.new("L", (1, n) if vertical else (n, 1))
        lo, hi = a * S, b * S
        ramp.putdata([max(0, min(255, int(255 * (i - lo) / max(1, hi - lo)))) for i in range(n)])
        ramp = ramp.resize(self.img.size, Image.NEAREST)
        fill = Image.composite(Image.new("RGB", self.img.size, c1), Image.new("RGB", self.img.size, c0), ramp)
        self.img.paste(fill, (0, 0), pen.mask)

    def clipped(self, pen, paint):
        """Runs paint() and keeps its strokes only inside the pen's shape."""
        before = self.img.copy()
        paint()
        self.img = Image.composite(self.img, before, pen.mask)
        self.draw = ImageDraw.Draw(self.img)

    def save(self, path):
        out = self.img.resize((self.w, self.h), Image.LANCZOS)
        out.save(path, "JPEG", quality=88, optimize=True)
        print("wrote", os.path.relpath(path, ROOT), f"{self.w}x{self.h}")


# ---------------------------------------------------------------------------------------------
# Rooms in one-point perspective. A point of the room is (u, v, z): u across (0 left wall,
# 1 right wall), v down (0 ceiling, 1 floor), z towards the viewer (0 back wall, 1 picture frame).
# Depth is linear in z, so equal steps of z are equal distances in the room.

class Room:
    def __init__(self, cv, vx, vy, back_scale):
        self.cv, self.vx, self.vy, self.s0 = cv, vx, vy, back_scale

    def p(self, u, v, z):
        s = 1.0 / ((1 - z) / self.s0 + z)
        return (self.vx + (u * self.cv.w - self.vx) * s, self.vy + (v * self.cv.h - self.vy) * s)

    def back(self, u0, v0, u1, v1, z=0.0):
        return [self.p(u0, v0, z), self.p(u1, v0, z), self.p(u1, v1, z), self.p(u0, v1, z)]

    def floor(self, u0, z0, u1, z1, v=1.0):
        return [self.p(u0, v, z0), self.p(u1, v, z0), self.p(u1, v, z1), self.p(u0, v, z1)]

    def side(self, u, v0, z0, v1, z1):
        return [self.p(u, v0, z0), self.p(u, v0, z1), self.p(u, v1, z1), self.p(u, v1, z0)]

    def shell(self, back, left, right, floor, ceiling):
        cv = self.cv
        cv.poly([self.p(0, 0, 0), self.p(1, 0, 0), self.p(1, 0, 1), self.p(0, 0, 1)], ceiling)
        cv.poly(self.floor(0, 0, 1, 1), floor)
        cv.poly(self.side(0, 0, 0, 1, 1), left)
        cv.poly(self.side(1, 0, 0, 1, 1), right)
        cv.poly(self.back(0, 0, 1, 1), back)
        # Soft light falling off towards the corners.
        pen = cv.pen().poly(self.side(0, 0, 0, 1, 1)).poly(self.side(1, 0, 0, 1, 1))
        cv.blend(pen, (0, 0, 0), 0.05, blur=0)

    def planks(self, color, n=28, rows=3.2, seed=1):
        rnd = random.Random(seed)
        cv = self.cv
        # Boards of slightly varying tone, running towards the viewer, with staggered ends.
        for i in range(n):
            z = -rnd.random() / rows
            while z < 1:
                z1 = z + 1 / rows * (0.7 + 0.6 * rnd.random())
                tone = shade(color, 0.93 + 0.12 * rnd.random())
                cv.poly(self.floor(i / n, max(0, z), (i + 1) / n, min(1, z1)), tone)
                if z > 0:
                    cv.line([self.p(i / n, 1, z), self.p((i + 1) / n, 1, z)], shade(color, 0.86), 0.8)
                z = z1
        for i in range(1, n):
            cv.line([self.p(i / n, 1, 0), self.p(i / n, 1, 1)], shade(color, 0.84), 0.9)

    def tiles(self, color, grout, nu=10, nz=6):
        cv = self.cv
        cv.poly(self.floor(0, 0, 1, 1), color)
        for i in range(1, nu):
            cv.line([self.p(i / nu, 1, 0), self.p(i / nu, 1, 1)], grout, 1.5)
        for k in range(1, nz + 1):
            cv.line([self.p(0, 1, k / nz), self.p(1, 1, k / nz)], grout, 1.5)

    def box(self, u0, u1, v0, v1, z0, z1, front, top=None, side=None, under=None):
        """A box from the floor plan (u, z) and height (v0 top, v1 bottom); draws the faces seen."""
        cv = self.cv
        top = top or shade(front, 1.12)
        side = side or shade(front, 0.82)
        under = under or shade(front, 0.7)
        W, H = cv.w, cv.h
        if u0 * W > self.vx:
            cv.poly(self.side(u0, v0, z0, v1, z1), side)
        elif u1 * W < self.vx:
            cv.poly(self.side(u1, v0, z0, v1, z1), side)
        if v0 * H > self.vy:
            cv.poly(self.floor(u0, z0, u1, z1, v0), top)
        elif v1 * H < self.vy:
            cv.poly(self.floor(u0, z0, u1, z1, v1), under)
        cv.poly(self.back(u0, v0, u1, v1, z1), front)

    def shadow(self, u0, u1, z0, z1, opacity=0.28, blur=10, grow=0.02):
        pen = self.cv.pen().poly(self.floor(u0 - grow, z0 - grow / 2, u1 + grow, z1 + grow))
        self.cv.blend(pen, (30, 24, 18), opacity, blur)

    def light(self, points, opacity=0.18, blur=18, color=(255, 246, 220)):
        self.cv.blend(self.cv.pen().poly(points), color, opacity, blur)


def outdoor_view(cv, pen, top, bottom, seed=3, horizon=0.62):
    """Sky, far hills and trees as seen through a window whose shape the pen holds."""
    box = pen.mask.getbbox()
    x0, y0, x1, y1 = [c / S for c in box]
    hy = y0 + (y1 - y0) * horizon
    rnd = random.Random(seed)

    def paint():
        cv.gradient(pen, SKY_TOP, SKY_LOW, y0, hy)
        hill = cv.pen()
        pts = [(x0, y1)]
        for i in range(21):
            x = x0 + (x1 - x0) * i / 20
            pts.append((x, hy - (y1 - y0) * 0.08 * (1 + math.sin(i * 0.7 + seed))))
        pts.append((x1, y1))
        hill.poly(pts)
        cv.gradient(hill, (150, 178, 150), (120, 156, 118), hy - (y1 - y0) * 0.16, y1)
        for _ in range(9):
            cx = x0 + (x1 - x0) * rnd.random()
            r = (y1 - y0) * (0.08 + 0.07 * rnd.random())
            cy = hy + (y1 - y0) * 0.05
            cv.ellipse((cx - r, cy - r * 1.3, cx + r, cy + r * 0.7), mix(LEAF_DARK, LEAF, rnd.random()))
        cv.rect((x0, hy + (y1 - y0) * 0.12, x1, y1), (112, 150, 92))
    cv.clipped(pen, paint)


# ---------------------------------------------------------------------------------------------
# Outdoor pieces shared by the house and the garden.

def sky(cv, horizon, seed):
    rnd = random.Random(seed)
    cv.gradient(cv.pen().rect((0, 0, cv.w, horizon + 40)), SKY_TOP, SKY_LOW, 0, horizon)
    for _ in range(4):
        cx, cy = rnd.uniform(60, cv.w - 60), rnd.uniform(40, horizon * 0.45)
        w = rnd.uniform(120, 220)
        pen = cv.pen()
        for k in range(6):
            r = w * rnd.uniform(0.18, 0.3)
            x = cx - w / 2 + w * k / 5
            pen.ellipse((x - r, cy - r * 0.8, x + r, cy + r * 0.5))
        pen.rect((cx - w / 2, cy - 4, cx + w / 2, cy + w * 0.12))
        cv.blend(pen, (255, 255, 255), 0.75, blur=6)


def hills(cv, base, height, color, seed, blur=0):
    pts = [(0, cv.h)]
    for i in range(41):
        x = cv.w * i / 40
        y = base - height * (0.6 + 0.4 * math.sin(i * 0.33 + seed) * math.cos(i * 0.13 + seed * 2))
        pts.append((x, y))
    pts.append((cv.w, cv.h))
    cv.blend(cv.pen().poly(pts), color, 1.0, blur)


def tree(cv, x, ground, height, seed, trunk=WALNUT, leaf=LEAF, dark=LEAF_DARK, light=LEAF_LIGHT):
    rnd = random.Random(seed)
    w = height * 0.62
    cv.poly([(x - height * 0.03, ground), (x - height * 0.018, ground - height * 0.45),
             (x + height * 0.018, ground - height * 0.45), (x + height * 0.03, ground)], shade(trunk, 0.8))
    cy = ground - height * 0.62
    blobs = []
    for _ in range(11):
        bx = x + rnd.uniform(-w * 0.42, w * 0.42)
        by = cy + rnd.uniform(-height * 0.3, height * 0.16)
        r = rnd.uniform(height * 0.13, height * 0.2)
        blobs.append((bx, by, r))
    for bx, by, r in blobs:
        cv.ellipse((bx - r, by - r, bx + r, by + r), dark)
    for bx, by, r in blobs:
        r2 = r * 0.86
        cv.ellipse((bx - r2 - r * 0.08, by - r2 - r * 0.12, bx + r2 - r * 0.08, by + r2 - r * 0.12), leaf)
    for bx, by, r in blobs[:6]:
        r3 = r * 0.45
        cv.ellipse((bx - r3 - r * 0.3, by - r3 - r * 0.35, bx + r3 - r * 0.3, by + r3 - r * 0.35),
                   mix(leaf, light, 0.7))


def shrub(cv, x, ground, w, h, seed, color=LEAF, flowers=None):
    rnd = random.Random(seed)
    for k in range(5):
        bx = x - w / 2 + w * (k + 0.5) / 5 + rnd.uniform(-4, 4)
        r = h * rnd.uniform(0.45, 0.6)
        cv.ellipse((bx - r, ground - 2 * r, bx + r, ground), shade(color, 0.8))
    for k in range(5):
        bx = x - w / 2 + w * (k + 0.5) / 5 + rnd.uniform(-4, 4)
        r = h * rnd.uniform(0.35, 0.45)
        cv.ellipse((bx - r - 3, ground - 2 * r - 5, bx + r - 3, ground - 5), color)
    if flowers:
        for _ in range(int(w / 5)):
            fx = x + rnd.uniform(-w * 0.45, w * 0.45)
            fy = ground - rnd.uniform(h * 0.2, h * 0.95)
            r = rnd.uniform(2.2, 3.6)
            cv.ellipse((fx - r, fy - r, fx + r, fy + r), rnd.choice(flowers))


def siding(cv, box, color, step=11):
    x0, y0, x1, y1 = box
    cv.rect(box, color)
    y = y0 + step
    while y < y1:
        cv.line([(x0, y), (x1, y)], shade(color, 0.88), 1.2)
        cv.line([(x0, y + 1.4), (x1, y + 1.4)], shade(color, 1.06), 0.8)
        y += step


def stones(cv, box, seed, base=(168, 160, 148)):
    rnd = random.Random(seed)
    x0, y0, x1, y1 = box
    cv.rect(box, shade(base, 0.7))
    y = y0
    while y < y1 - 1:
        h = min(rnd.uniform(9, 14), y1 - y)
        x = x0 - rnd.uniform(0, 12)
        while x < x1:
            w = rnd.uniform(14, 28)
            tone = shade(base, rnd.uniform(0.88, 1.12))
            cv.rect((max(x0, x + 1), y + 1, min(x1, x + w - 1), y + h - 1), tone, radius=2)
            x += w
        y += h


def window(cv, box, frame=WHITE, panes=(2, 2), glass=((150, 190, 220), (206, 226, 238)), sill=True):
    x0, y0, x1, y1 = box
    cv.rect((x0 - 5, y0 - 5, x1 + 5, y1 + 5), frame)
    cv.gradient(cv.pen().rect(box), glass[0], glass[1], y0, y1)
    # A diagonal glint on the glass.
    glint = cv.pen().poly([(x0 + (x1 - x0) * 0.25, y0), (x0 + (x1 - x0) * 0.45, y0),
                           (x0 + (x1 - x0) * 0.1, y1), (x0 - (x1 - x0) * 0.1, y1)])
    glint.mask = Image.composite(glint.mask, Image.new("L", glint.mask.size, 0), cv.pen().rect(box).mask)
    cv.blend(glint, (255, 255, 255), 0.28)
    nx, ny = panes
    for i in range(1, nx):
        x = x0 + (x1 - x0) * i / nx
        cv.line([(x, y0), (x, y1)], frame, 3)
    for j in range(1, ny):
        y = y0 + (y1 - y0) * j / ny
        cv.line([(x0, y), (x1, y)], frame, 3)
    if sill:
        cv.rect((x0 - 9, y1 + 4, x1 + 9, y1 + 10), shade(frame, 0.92))


def gable_roof(cv, left, right, base, peak, color, overhang=14, thick=12):
    """A front gable: the triangle face is painted by the caller; this draws the two roof edges."""
    mid = (left + right) / 2
    cv.poly([(left - overhang, base + overhang * 0.6), (mid, peak - thick * 0.4), (mid, peak + thick),
             (left - overhang + thick * 0.9, base + overhang * 0.6 + thick * 0.2)], color)
    cv.poly([(right + overhang, base + overhang * 0.6), (mid, peak - thick * 0.4), (mid, peak + thick),
             (right + overhang - thick * 0.9, base + overhang * 0.6 + thick * 0.2)], shade(color, 0.85))


# ---------------------------------------------------------------------------------------------
# The title picture: a two-storey craftsman house on a summer day.

def draw_house(path):
    cv = Canvas(1200, 800)
    sky(cv, 520, seed=11)
    hills(cv, 520, 70, (158, 188, 178), seed=2)
    hills(cv, 548, 50, (128, 166, 134), seed=5)
    for i, x in enumerate((40, 150, 930, 1010, 1130, 1190)):
        tree(cv, x, 560, 190 + 30 * (i % 2), seed=40 + i, leaf=(86, 126, 84), dark=(60, 96, 66),
             light=(122, 160, 100))
    lawn = cv.pen().rect((0, 552, 1200, 800))
    cv.gradient(lawn, (132, 176, 96), (96, 146, 70), 552, 800)
    for k in range(7):
        y0 = 600 + k * 30
        cv.blend(cv.pen().poly([(0, y0), (1200, y0 - 10), (1200, y0 + 12), (0, y0 + 22)]), (255, 255, 255), 0.04)

    # Ground shadow of the house.
    cv.blend(cv.pen().rect((110, 590, 930, 622), radius=14), (30, 50, 20), 0.35, blur=10)

    # Garage wing.
    siding(cv, (130, 452, 352, 604), (152, 170, 152))
    cv.poly([(106, 458), (376, 458), (330, 392), (152, 392)], (76, 80, 92))
    cv.poly([(106, 458), (376, 458), (376, 466), (106, 466)], (58, 62, 72))
    cv.rect((166, 486, 316, 604), (244, 242, 236))
    for k in range(1, 5):
        y = 486 + k * 118 / 5
        cv.line([(166, y), (316, y)], (210, 208, 200), 2)
    for k in range(4):
        x = 174 + k * 36
        cv.rect((x, 494, x + 30, 507), (170, 196, 214))
    cv.rect((160, 480, 322, 486), WHITE)

    # Main house body, upper and lower floor, chimney.
    stones(cv, (846, 190, 896, 606), seed=7)
    cv.rect((840, 176, 902, 190), (110, 104, 98))
    siding(cv, (352, 300, 848, 604), (146, 166, 148))
    # Main hip roof.
    cv.poly([(330, 306), (870, 306), (792, 214), (408, 214)], (80, 84, 96))
    for k in range(1, 6):
        y = 214 + k * 92 / 6
        t = (y - 214) / 92
        cv.line([(408 - 78 * t, y), (792 + 78 * t, y)], (70, 74, 86), 1.2)
    cv.poly([(326, 306), (874, 306), (874, 316), (326, 316)], (62, 66, 76))
    # Front gable over the right half.
    face = [(600, 318), (842, 318), (721, 190)]
    cv.poly(face, (232, 222, 196))
    for k in range(14):
        y = 200 + k * 9
        half = (y - 190) / 128 * 121
        cv.line([(721 - half, y), (721 + half, y)], (214, 202, 174), 1)
    cv.rect((703, 236, 739, 262), WHITE)
    cv.gradient(cv.pen().rect((708, 241, 734, 257)), (150, 190, 220), (206, 226, 238), 241, 257)
    gable_roof(cv, 600, 842, 318, 182, (80, 84, 96), overhang=22, thick=14)
    for x in (612, 830):
        cv.poly([(x - 4, 318), (x + 4, 318), (x + 4, 330), (x - 4, 330)], WHITE)
    # Upper windows.
    window(cv, (400, 336, 470, 416))
    window(cv, (510, 336, 580, 416))
    window(cv, (640, 340, 800, 420), panes=(3, 2))
    # Porch roof and columns.
    cv.rect((352, 440, 848, 604), (146, 166, 148))
    siding(cv, (352, 440, 848, 604), (146, 166, 148))
    cv.poly([(340, 432), (626, 432), (626, 452), (340, 452)], (80, 84, 96))
    cv.rect((340, 452, 626, 460), WHITE)
    # Porch floor in shade, door and windows behind the columns.
    cv.blend(cv.pen().rect((352, 460, 620, 604)), (20, 30, 20), 0.18)
    cv.rect((452, 480, 512, 592), (120, 72, 46))
    cv.rect((446, 474, 518, 480), WHITE)
    cv.rect((446, 474, 452, 592), WHITE)
    cv.rect((512, 474, 518, 592), WHITE)
    cv.gradient(cv.pen().rect((462, 492, 502, 520)), (170, 200, 220), (210, 228, 238), 492, 520)
    for k in range(3):
        cv.rect((462, 528 + k * 20, 502, 542 + k * 20), shade((120, 72, 46), 0.88))
    cv.ellipse((496, 548, 504, 556), GOLD)
    window(cv, (372, 484, 428, 560), sill=False)
    window(cv, (538, 484, 594, 560), sill=False)
    window(cv, (652, 470, 810, 566), panes=(3, 2))
    cv.rect((640, 462, 822, 470), (130, 150, 134))
    # Craftsman columns: tapered white posts on stone piers.
    for x in (366, 600):
        stones(cv, (x - 18, 540, x + 18, 604), seed=x, base=(176, 168, 156))
        cv.poly([(x - 12, 460), (x + 12, 460), (x + 15, 540), (x - 15, 540)], WHITE)
        cv.line([(x + 8, 462), (x + 11, 538)], (226, 226, 222), 3)
    # Stone base along the front and porch steps.
    stones(cv, (352, 586, 846, 606), seed=19)
    for k in range(3):
        cv.rect((440 - k * 10, 604 + k * 9, 524 + k * 10, 613 + k * 9), shade((198, 190, 178), 1 - 0.05 * k))
        cv.line([(440 - k * 10, 613 + k * 9), (524 + k * 10, 613 + k * 9)], (150, 144, 134), 1.4)
    # Front walk and driveway.
    cv.poly([(446, 631), (518, 631), (610, 800), (380, 800)], (222, 212, 192))
    for k in range(1, 8):
        y = 631 + k * 24
        t = (y - 631) / 169
        cv.line([(446 - 66 * t, y), (518 + 92 * t, y)], (200, 190, 170), 1.5)
    cv.poly([(166, 604), (316, 604), (330, 800), (40, 800)], (188, 186, 180))
    cv.line([(241, 604), (190, 800)], (172, 170, 164), 1.5)
    # Planting beds along the house.
    for i, (x, w) in enumerate(((380, 90), (560, 70), (700, 150), (800, 90), (120, 40), (340, 36))):
        shrub(cv, x, 612, w, 30, seed=60 + i, color=(84, 134, 72),
              flowers=[(236, 120, 140), (250, 220, 110), (255, 255, 255), (200, 110, 180)])
    # A young tree on the lawn and a lamp post by the walk.
    tree(cv, 1000, 700, 300, seed=81)
    cv.line([(640, 700), (640, 600)], CHARCOAL, 5)
    cv.rect((630, 584, 650, 604), (250, 236, 190), outline=CHARCOAL, width=3)
    cv.poly([(626, 584), (654, 584), (640, 574)], CHARCOAL)
    cv.blend(cv.pen().ellipse((600, 692, 680, 708)), (30, 50, 20), 0.3, blur=4)
    cv.save(path)


# ---------------------------------------------------------------------------------------------
# Furniture and fittings for the rooms.

def plant(cv, x, ground, h, seed, pot=TERRACOTTA):
    rnd = random.Random(seed)
    pw = h * 0.32
    for _ in range(14):
        a = rnd.uniform(-1.25, 1.25)
        length = h * rnd.uniform(0.55, 0.95)
        bx, by = x, ground - h * 0.3
        tx, ty = bx + math.sin(a) * length, by - math.cos(a) * length
        leaf = [(bx, by), (bx + (tx - bx) * 0.5 - 7 * math.cos(a), by + (ty - by) * 0.5 - 7 * math.sin(a)),
                (tx, ty), (bx + (tx - bx) * 0.5 + 7 * math.cos(a), by + (ty - by) * 0.5 + 7 * math.sin(a))]
        cv.poly(leaf, mix(LEAF_DARK, LEAF_LIGHT, rnd.random() * 0.8))
    cv.poly([(x - pw / 2, ground - h * 0.32), (x + pw / 2, ground - h * 0.32),
             (x + pw * 0.38, ground), (x - pw * 0.38, ground)], pot)
    cv.rect((x - pw / 2 - 2, ground - h * 0.34, x + pw / 2 + 2, ground - h * 0.29), shade(pot, 0.85))


def frame_art(cv, quad, seed, frame=NAVY_DARK, mat=WHITE):
    (x0, y0), (x1, _), (_, y1), _ = quad
    rnd = random.Random(seed)
    cv.rect((x0, y0, x1, y1), frame)
    m = (x1 - x0) * 0.08
    cv.rect((x0 + m * 0.4, y0 + m * 0.4, x1 - m * 0.4, y1 - m * 0.4), mat)
    ix0, iy0, ix1, iy1 = x0 + m, y0 + m, x1 - m, y1 - m
    cv.rect((ix0, iy0, ix1, iy1), (236, 228, 210))
    palette = [GOLD, TERRACOTTA, SAGE, NAVY, (226, 196, 160)]
    pen = cv.pen().rect((ix0, iy0, ix1, iy1))

    def paint():
        for _ in range(5):
            cx, cy = rnd.uniform(ix0, ix1), rnd.uniform(iy0, iy1)
            r = (ix1 - ix0) * rnd.uniform(0.2, 0.45)
            cv.ellipse((cx - r, cy - r, cx + r, cy + r), rnd.choice(palette))
        cv.rect((ix0, iy0 + (iy1 - iy0) * 0.66, ix1, iy1), (236, 228, 210))
        cv.line([(ix0, iy0 + (iy1 - iy0) * 0.66), (ix1, iy0 + (iy1 - iy0) * 0.66)], NAVY_DARK, 1.5)
    cv.clipped(pen, paint)


def curtain(cv, x0, y0, x1, y1, color, folds=4):
    cv.rect((x0, y0, x1, y1), color)
    w = (x1 - x0) / folds
    for k in range(folds):
        fx = x0 + k * w
        cv.blend(cv.pen().rect((fx + w * 0.55, y0, fx + w * 0.85, y1)), (0, 0, 0), 0.12, blur=2)
        cv.blend(cv.pen().rect((fx + w * 0.1, y0, fx + w * 0.3, y1)), (255, 255, 255), 0.12, blur=2)


def lamp_shade(cv, cx, top, bottom, wtop, wbottom, color, glow=True):
    if glow:
        cv.blend(cv.pen().ellipse((cx - wbottom * 1.6, top - wbottom, cx + wbottom * 1.6, bottom + wbottom * 1.2)),
                 (255, 236, 190), 0.35, blur=20)
    cv.poly([(cx - wtop / 2, top), (cx + wtop / 2, top), (cx + wbottom / 2, bottom), (cx - wbottom / 2, bottom)],
            color)


# ---------------------------------------------------------------------------------------------
# Living room: fireplace, a big window, sofa, coffee table and rug.

def draw_living(path):
    cv = Canvas(1200, 800)
    room = Room(cv, 560, 330, 0.56)
    room.shell(back=(232, 224, 210), left=(222, 212, 196), right=(216, 206, 190),
               floor=OAK, ceiling=(244, 240, 232))
    room.planks(OAK, seed=4)
    # Crown and base mouldings.
    cv.poly(room.back(0, 0.0, 1, 0.025), WHITE)
    cv.poly(room.back(0, 0.965, 1, 1.0), WHITE)
    cv.poly(room.side(0, 0.965, 0, 1.0, 1), (240, 238, 232))
    cv.poly(room.side(1, 0.965, 0, 1.0, 1), (236, 234, 228))

    # Window with the garden behind it, and its light on the floor.
    win = room.back(0.5, 0.16, 0.93, 0.74)
    cv.poly(room.back(0.49, 0.145, 0.94, 0.755), WHITE)
    outdoor_view(cv, cv.pen().poly(win), SKY_TOP, SKY_LOW, seed=5, horizon=0.55)
    (wx0, wy0), (wx1, _), (_, wy1), _ = win
    for k in (1, 2):
        x = wx0 + (wx1 - wx0) * k / 3
        cv.line([(x, wy0), (x, wy1)], WHITE, 5)
    cv.line([(wx0, wy0 + (wy1 - wy0) * 0.3), (wx1, wy0 + (wy1 - wy0) * 0.3)], WHITE, 4)
    room.light([room.p(0.5, 1, 0.0), room.p(0.93, 1, 0.0), room.p(0.98, 1, 0.75), room.p(0.3, 1, 0.75)], 0.22)
    curtain(cv, wx0 - 46, wy0 - 22, wx0 - 8, wy1 + 40, (230, 222, 200))
    curtain(cv, wx1 + 8, wy0 - 22, wx1 + 46, wy1 + 40, (230, 222, 200))
    cv.line([(wx0 - 54, wy0 - 24), (wx1 + 54, wy0 - 24)], CHARCOAL, 4)

    # Fireplace with its stone surround, mantel and a picture above.
    room.box(0.08, 0.4, 0.42, 1.0, 0.0, 0.05, (188, 180, 168))
    stones(cv, tuple(room.back(0.08, 0.42, 0.4, 1.0, 0.05)[0]) + tuple(room.back(0.08, 0.42, 0.4, 1.0, 0.05)[2]),
           seed=23, base=(190, 182, 170))
    room.box(0.06, 0.42, 0.4, 0.44, 0.0, 0.08, WHITE, top=(248, 246, 240))
    fire = room.back(0.16, 0.64, 0.32, 0.94, 0.05)
    cv.poly(fire, (40, 34, 32))
    (fx0, fy0), (fx1, _), (_, fy1), _ = fire
    cv.blend(cv.pen().ellipse((fx0, fy0 + 20, fx1, fy1 + 30)), (255, 150, 60), 0.55, blur=12)
    for k, (dx, h) in enumerate(((0.3, 0.55), (0.5, 0.75), (0.7, 0.5))):
        cx = fx0 + (fx1 - fx0) * dx
        cv.poly([(cx - 18, fy1 - 8), (cx, fy1 - 8 - (fy1 - fy0) * h), (cx + 18, fy1 - 8)], (248, 170, 60))
        cv.poly([(cx - 9, fy1 - 8), (cx, fy1 - 8 - (fy1 - fy0) * h * 0.6), (cx + 9, fy1 - 8)], (255, 226, 120))
    cv.rect((fx0 + 10, fy1 - 12, fx1 - 10, fy1 - 4), WALNUT)
    frame_art(cv, room.back(0.14, 0.14, 0.34, 0.36), seed=8)
    # Vase on the mantel.
    mx, my = room.p(0.37, 0.4, 0.04)
    cv.poly([(mx - 8, my), (mx + 8, my), (mx + 6, my - 30), (mx - 6, my - 30)], NAVY)
    for a in (-0.5, 0, 0.45):
        cv.line([(mx, my - 28), (mx + math.sin(a) * 26, my - 28 - math.cos(a) * 34)], LEAF_DARK, 2)

    # Sofa under the window.
    room.shadow(0.5, 0.93, 0.05, 0.3)
    teal = (74, 112, 120)
    room.box(0.5, 0.93, 0.56, 0.84, 0.04, 0.1, teal)            # back
    room.box(0.52, 0.91, 0.78, 0.97, 0.1, 0.27, shade(teal, 1.05))  # seat base
    for k in range(3):
        u0 = 0.53 + k * 0.126
        room.box(u0, u0 + 0.122, 0.74, 0.8, 0.1, 0.27, shade(teal, 1.12))  # seat cushions
    for u0 in (0.48, 0.91):
        room.box(u0, u0 + 0.04, 0.68, 0.97, 0.04, 0.28, shade(teal, 0.95))  # arms
    for u0, c in ((0.545, GOLD), (0.8, (236, 228, 210)), (0.84, TERRACOTTA)):
        room.box(u0, u0 + 0.07, 0.64, 0.74, 0.11, 0.13, c)

    # Rug, armchair, coffee table and a plant.
    rug = room.floor(0.32, 0.3, 0.98, 0.86, v=0.999)
    cv.poly(rug, (238, 230, 214))
    cv.poly(room.floor(0.35, 0.34, 0.95, 0.82, v=0.999), (226, 214, 192))
    cv.poly(room.floor(0.38, 0.38, 0.92, 0.78, v=0.999), (238, 230, 214))
    room.shadow(0.55, 0.86, 0.46, 0.62, opacity=0.22)
    room.box(0.55, 0.86, 0.83, 0.86, 0.46, 0.62, WALNUT, top=shade(WALNUT, 1.25))
    for u, z in ((0.57, 0.48), (0.84, 0.48), (0.57, 0.6), (0.84, 0.6)):
        room.box(u - 0.008, u + 0.008, 0.86, 1.0, z - 0.01, z + 0.01, shade(WALNUT, 0.8))
    bx, by = room.p(0.64, 0.83, 0.54)
    cv.ellipse((bx - 30, by - 10, bx + 30, by + 6), (240, 238, 232))
    for k, c in enumerate(((230, 120, 80), (246, 200, 90), (150, 180, 90))):
        cv.ellipse((bx - 18 + k * 12, by - 16, bx - 4 + k * 12, by - 2), c)
    bx, by = room.p(0.76, 0.83, 0.52)
    for k, c in enumerate((NAVY, TERRACOTTA, (236, 228, 210))):
        cv.rect((bx - 34 + k * 3, by - 8 - k * 7, bx + 30 - k * 3, by - 1 - k * 7), c)
    # Floor lamp beside the armchair.
    lx, ly = room.p(0.04, 1, 0.36)
    cv.line([(lx, ly), (lx, ly - 330)], CHARCOAL, 4)
    cv.ellipse((lx - 22, ly - 6, lx + 22, ly + 6), CHARCOAL)
    lamp_shade(cv, lx, ly - 380, ly - 320, 54, 80, (246, 236, 210))
    room.shadow(0.05, 0.26, 0.5, 0.74, opacity=0.25)
    chair = (196, 120, 86)
    room.box(0.05, 0.26, 0.6, 0.86, 0.48, 0.53, shade(chair, 0.95))
    room.box(0.06, 0.25, 0.8, 0.98, 0.53, 0.72, chair)
    room.box(0.035, 0.075, 0.72, 0.98, 0.5, 0.74, shade(chair, 0.9))
    room.box(0.235, 0.275, 0.72, 0.98, 0.5, 0.74, shade(chair, 0.9))
    room.box(0.08, 0.23, 0.76, 0.81, 0.54, 0.72, shade(chair, 1.1))
    px, py = room.p(0.97, 1, 0.18)
    plant(cv, px, py, 220, seed=3)
    cv.save(path)


def subway_tiles(cv, quad, color, grout, rows=9, cols=16):
    (x0, y0), (x1, _), (_, y1), _ = quad
    cv.rect((x0, y0, x1, y1), grout)
    h = (y1 - y0) / rows
    w = (x1 - x0) / cols
    for r in range(rows):
        off = (r % 2) * w / 2
        x = x0 - off
        while x < x1:
            cv.rect((max(x0, x + 1), y0 + r * h + 1, min(x1, x + w - 1), y0 + (r + 1) * h - 1), color, radius=1)
            x += w


def handle(cv, room, u, v0, v1, z, color=GOLD):
    a, b = room.p(u, v0, z), room.p(u, v1, z)
    cv.line([a, b], color, 3)


# ---------------------------------------------------------------------------------------------
# Kitchen: navy cabinets, marble tops, a window over the sink and an island with stools.

def draw_kitchen(path):
    cv = Canvas(1200, 800)
    room = Room(cv, 600, 320, 0.58)
    room.shell(back=(240, 236, 226), left=(232, 226, 214), right=(226, 220, 208),
               floor=(222, 214, 200), ceiling=(246, 244, 238))
    room.tiles((226, 218, 204), (206, 196, 180), nu=12, nz=7)
    subway_tiles(cv, room.back(0, 0.4, 1, 0.68), WHITE, (222, 220, 214), rows=10, cols=22)
    # Window over the sink.
    win = room.back(0.4, 0.16, 0.6, 0.52)
    cv.poly(room.back(0.39, 0.15, 0.61, 0.53), WHITE)
    outdoor_view(cv, cv.pen().poly(win), SKY_TOP, SKY_LOW, seed=9, horizon=0.6)
    (wx0, wy0), (wx1, _), (_, wy1), _ = win
    cv.line([((wx0 + wx1) / 2, wy0), ((wx0 + wx1) / 2, wy1)], WHITE, 5)
    # Upper cabinets on both sides of the window, a hood over the range.
    for u0, u1, n in ((0.0, 0.36, 3), (0.64, 0.71, 1), (0.87, 1.0, 1)):
        room.box(u0, u1, 0.08, 0.4, 0.0, 0.08, NAVY, under=shade(NAVY, 0.6))
        for k in range(n):
            a = u0 + (u1 - u0) * k / n
            b = u0 + (u1 - u0) * (k + 1) / n
            cv.poly(room.back(a + 0.008, 0.1, b - 0.008, 0.38, 0.08), shade(NAVY, 1.1))
            cv.poly(room.back(a + 0.02, 0.13, b - 0.02, 0.35, 0.08), NAVY)
            handle(cv, room, b - 0.03 if (k % 2 == 0 and u0 < 0.5) or u0 > 0.8 else a + 0.03, 0.3, 0.36, 0.08)
    cv.poly(room.back(0.765, 0.0, 0.815, 0.3, 0.0), (196, 198, 202))
    cv.poly([room.p(0.765, 0.3, 0.0), room.p(0.815, 0.3, 0.0), room.p(0.855, 0.4, 0.08), room.p(0.725, 0.4, 0.08)],
            (206, 208, 212))
    cv.poly(room.back(0.725, 0.4, 0.855, 0.42, 0.08), (176, 178, 184))
    # Lower cabinets with a worktop, a sink and a range.
    room.box(0.0, 1.0, 0.7, 1.0, 0.0, 0.13, NAVY, top=NAVY)
    for k in range(8):
        a, b = k / 8, (k + 1) / 8
        cv.poly(room.back(a + 0.005, 0.72, b - 0.005, 0.97, 0.13), shade(NAVY, 1.1))
        cv.poly(room.back(a + 0.015, 0.74, b - 0.015, 0.95, 0.13), NAVY)
        handle(cv, room, a + 0.03 if k % 2 else b - 0.03, 0.76, 0.82, 0.13)
    cv.poly(room.back(0.0, 0.975, 1.0, 1.0, 0.13), shade(NAVY, 0.7))
    room.box(0.0, 1.0, 0.675, 0.7, 0.0, 0.145, (238, 236, 232), top=(246, 245, 242))
    sink = room.floor(0.43, 0.03, 0.57, 0.11, v=0.676)
    cv.poly(sink, (196, 200, 206))
    sx, sy = room.p(0.5, 0.676, 0.02)
    cv.line([(sx, sy), (sx, sy - 50), (sx + 22, sy - 50), (sx + 22, sy - 40)], (180, 184, 190), 4)
    range_top = room.floor(0.72, 0.02, 0.86, 0.12, v=0.674)
    cv.poly(range_top, (54, 56, 62))
    for cu, cz in ((0.75, 0.05), (0.83, 0.05), (0.75, 0.1), (0.83, 0.1)):
        x, y = room.p(cu, 0.674, cz)
        cv.ellipse((x - 14, y - 4, x + 14, y + 4), (90, 92, 98))
    cv.poly(room.back(0.72, 0.71, 0.86, 0.96, 0.131), (200, 202, 206))
    cv.poly(room.back(0.735, 0.76, 0.845, 0.93, 0.131), (40, 42, 48))
    # Things on the worktop.
    x, y = room.p(0.15, 0.675, 0.05)
    for k, c in enumerate(((230, 226, 216), (214, 206, 190), (200, 190, 172))):
        cv.rect((x + k * 24, y - 30 + k * 6, x + 20 + k * 24, y), c, radius=3)
    x, y = room.p(0.64, 0.675, 0.06)
    plant(cv, x, y, 80, seed=12, pot=WHITE)
    # Pendants over the island.
    for u in (0.38, 0.62):
        top = room.p(u, 0.0, 0.55)
        bottom = room.p(u, 0.34, 0.55)
        cv.line([top, bottom], CHARCOAL, 2)
        lamp_shade(cv, bottom[0], bottom[1], bottom[1] + 44, 26, 74, GOLD, glow=False)
        cv.blend(cv.pen().ellipse((bottom[0] - 34, bottom[1] + 36, bottom[0] + 34, bottom[1] + 60)),
                 (255, 240, 200), 0.8, blur=6)
    # Island with its worktop and three stools in front.
    room.shadow(0.28, 0.72, 0.5, 0.66, opacity=0.25)
    room.box(0.3, 0.7, 0.7, 1.0, 0.5, 0.64, (244, 242, 236), side=(224, 222, 216))
    for k in range(1, 4):
        a = 0.3 + 0.4 * k / 4
        cv.line([room.p(a, 0.7, 0.64), room.p(a, 1.0, 0.64)], (222, 220, 214), 2)
    room.box(0.28, 0.72, 0.675, 0.7, 0.48, 0.66, (238, 236, 232), top=(247, 246, 243))
    bowl = room.p(0.45, 0.675, 0.56)
    cv.ellipse((bowl[0] - 40, bowl[1] - 12, bowl[0] + 40, bowl[1] + 8), WALNUT)
    for k, c in enumerate(((220, 70, 60), (246, 190, 60), (120, 170, 70), (230, 120, 60))):
        cv.ellipse((bowl[0] - 32 + k * 16, bowl[1] - 26, bowl[0] - 12 + k * 16, bowl[1] - 6), c)
    for u in (0.36, 0.5, 0.64):
        room.shadow(u - 0.04, u + 0.04, 0.7, 0.76, opacity=0.25, blur=6)
        top = room.p(u, 0.74, 0.74)
        cv.line([room.p(u - 0.03, 1, 0.76), top], CHARCOAL, 4)
        cv.line([room.p(u + 0.03, 1, 0.76), top], CHARCOAL, 4)
        cv.line([room.p(u - 0.025, 0.88, 0.75), room.p(u + 0.025, 0.88, 0.75)], CHARCOAL, 3)
        room.box(u - 0.045, u + 0.045, 0.72, 0.745, 0.7, 0.78, WALNUT, top=shade(WALNUT, 1.3))
    cv.save(path)


# ---------------------------------------------------------------------------------------------
# Bedroom: a wide bed against a panelled wall, night stands, a window with curtains.

def draw_bedroom(path):
    cv = Canvas(1200, 800)
    room = Room(cv, 640, 330, 0.55)
    wall = (204, 214, 222)
    room.shell(back=wall, left=(214, 220, 226), right=(192, 202, 212), floor=OAK, ceiling=(244, 244, 240))
    room.planks(shade(OAK, 0.92), seed=8)
    cv.poly(room.back(0, 0.965, 1, 1.0), WHITE)
    # Panelled wall behind the bed.
    cv.poly(room.back(0.22, 0.36, 0.86, 0.965), (84, 104, 132))
    for k in range(1, 8):
        u = 0.22 + 0.64 * k / 8
        cv.line([room.p(u, 0.36, 0), room.p(u, 0.965, 0)], (74, 92, 118), 2)
    cv.poly(room.back(0.22, 0.35, 0.86, 0.37), (72, 90, 116))
    # Window on the left wall with curtains and a patch of light on the floor.
    win = room.side(0, 0.2, 0.25, 0.7, 0.6)
    cv.poly(room.side(0, 0.18, 0.23, 0.72, 0.62), WHITE)
    outdoor_view(cv, cv.pen().poly(win), SKY_TOP, SKY_LOW, seed=14, horizon=0.6)
    cv.line([room.p(0, 0.45, 0.25), room.p(0, 0.45, 0.6)], WHITE, 4)
    cv.line([room.p(0, 0.2, 0.425), room.p(0, 0.7, 0.425)], WHITE, 5)
    room.light([room.p(0, 1, 0.25), room.p(0.35, 1, 0.3), room.p(0.45, 1, 0.75), room.p(0, 1, 0.6)], 0.2, blur=22)
    for z0, z1 in ((0.18, 0.25), (0.6, 0.68)):
        cv.poly(room.side(0.01, 0.14, z0, 0.98, z1), (236, 232, 222))
        cv.blend(cv.pen().poly(room.side(0.01, 0.14, z0 + (z1 - z0) * 0.5, 0.98, z1)), (0, 0, 0), 0.08)
    cv.line([room.p(0.01, 0.13, 0.16), room.p(0.01, 0.13, 0.7)], CHARCOAL, 3)
    # Three small pictures over the bed.
    for k in range(3):
        u = 0.41 + k * 0.09
        frame_art(cv, room.back(u, 0.16, u + 0.07, 0.3), seed=20 + k, frame=WALNUT)
    # Night stands with lamps.
    for u0 in (0.14, 0.77):
        room.shadow(u0, u0 + 0.09, 0.0, 0.1, opacity=0.2)
        room.box(u0, u0 + 0.09, 0.72, 1.0, 0.0, 0.1, WHITE, side=(226, 226, 222))
        cv.line([room.p(u0 + 0.01, 0.85, 0.1), room.p(u0 + 0.08, 0.85, 0.1)], (210, 210, 206), 2)
        handle(cv, room, u0 + 0.045, 0.78, 0.78, 0.1)
        cx, cy = room.p(u0 + 0.045, 0.72, 0.05)
        cv.poly([(cx - 10, cy), (cx + 10, cy), (cx + 6, cy - 40), (cx - 6, cy - 40)], GOLD)
        lamp_shade(cv, cx, cy - 92, cy - 38, 44, 66, (246, 240, 226))
    # The bed: headboard, frame, duvet, pillows and a throw.
    room.shadow(0.25, 0.74, 0.0, 0.62, opacity=0.3)
    room.box(0.25, 0.74, 0.44, 1.0, 0.0, 0.03, (226, 214, 196))
    room.box(0.25, 0.74, 0.86, 1.0, 0.03, 0.62, WALNUT)
    room.box(0.255, 0.735, 0.74, 0.86, 0.03, 0.6, WHITE, side=(232, 234, 236))
    for u0, c in ((0.28, WHITE), (0.5, WHITE), (0.31, (232, 214, 180)), (0.53, (232, 214, 180))):
        z0 = 0.04 if c == WHITE else 0.08
        room.box(u0, u0 + 0.18, 0.67 + (z0 - 0.04), 0.745, z0, z0 + 0.05, c, top=shade(c, 1.02),
                 side=shade(c, 0.9))
    room.box(0.25, 0.74, 0.735, 0.87, 0.4, 0.5, NAVY, top=shade(NAVY, 1.25))
    # Rug and a bench at the foot of the bed.
    cv.poly(room.floor(0.18, 0.64, 0.82, 0.95, v=0.999), (232, 226, 214))
    room.box(0.33, 0.66, 0.82, 0.88, 0.66, 0.74, (196, 170, 130), top=(214, 190, 150))
    for u in (0.34, 0.65):
        room.box(u - 0.006, u + 0.006, 0.88, 1.0, 0.72, 0.735, CHARCOAL)
    px, py = room.p(0.95, 1, 0.2)
    plant(cv, px, py, 200, seed=17, pot=(236, 232, 222))
    cv.save(path)


# ---------------------------------------------------------------------------------------------
# Bathroom: tiled walls, a bath under a frosted window, a double vanity with a mirror.

def draw_bath(path):
    cv = Canvas(1200, 800)
    room = Room(cv, 600, 330, 0.56)
    room.shell(back=(236, 236, 232), left=(228, 228, 224), right=(222, 222, 218),
               floor=(214, 210, 204), ceiling=(246, 246, 244))
    room.tiles((206, 202, 196), (186, 182, 176), nu=8, nz=5)
    # Large tiles on the lower walls.
    for quad, n in ((room.back(0, 0.45, 1, 1), 8),):
        (x0, y0), (x1, _), (_, y1), _ = quad
        cv.rect((x0, y0, x1, y1), (170, 196, 196))
        rows = 4
        for r in range(rows):
            for c in range(n):
                tx0 = x0 + (x1 - x0) * c / n
                ty0 = y0 + (y1 - y0) * r / rows
                cv.rect((tx0 + 1.5, ty0 + 1.5, tx0 + (x1 - x0) / n - 1.5, ty0 + (y1 - y0) / rows - 1.5),
                        shade((178, 204, 204), 0.97 + 0.05 * ((r + c) % 2)))
    for u in (0, 1):
        cv.poly(room.side(u, 0.45, 0, 1, 1), (166, 192, 192) if u == 0 else (156, 182, 182))
        for k in range(1, 6):
            cv.line([room.p(u, 0.45, k / 6), room.p(u, 1, k / 6)], (150, 174, 174), 1.5)
        for r in range(1, 4):
            v = 0.45 + 0.55 * r / 4
            cv.line([room.p(u, v, 0), room.p(u, v, 1)], (150, 174, 174), 1.5)
    # Frosted window above the bath.
    cv.poly(room.back(0.1, 0.16, 0.4, 0.42), WHITE)
    win = room.back(0.115, 0.175, 0.385, 0.405)
    cv.gradient(cv.pen().poly(win), (220, 232, 238), (240, 244, 246), win[0][1], win[2][1])
    cv.line([room.p(0.25, 0.175, 0), room.p(0.25, 0.405, 0)], WHITE, 4)
    room.light([room.p(0.1, 1, 0.05), room.p(0.4, 1, 0.05), room.p(0.55, 1, 0.7), room.p(0.05, 1, 0.7)], 0.16)
    # Bath with its taps.
    room.shadow(0.04, 0.46, 0.0, 0.32, opacity=0.2)
    room.box(0.04, 0.46, 0.74, 1.0, 0.0, 0.3, WHITE, top=(246, 246, 244), side=(232, 232, 230))
    cv.poly(room.floor(0.07, 0.03, 0.43, 0.27, v=0.742), (214, 226, 230))
    tx, ty = room.p(0.25, 0.74, 0.015)
    cv.line([(tx, ty), (tx, ty - 34), (tx + 18, ty - 34)], (190, 192, 196), 5)
    # Towels on a rail of the left wall.
    cv.line([room.p(0, 0.42, 0.42), room.p(0, 0.42, 0.62)], (190, 192, 196), 4)
    cv.poly(room.side(0.005, 0.42, 0.44, 0.62, 0.52), (244, 240, 232))
    cv.poly(room.side(0.005, 0.42, 0.53, 0.66, 0.6), GOLD)
    # Double vanity, mirror and lights.
    room.shadow(0.56, 0.96, 0.0, 0.16, opacity=0.2)
    room.box(0.56, 0.96, 0.66, 0.92, 0.0, 0.15, WALNUT)
    for k in range(2):
        a = 0.56 + 0.2 * k
        cv.poly(room.back(a + 0.01, 0.69, a + 0.19, 0.9, 0.15), shade(WALNUT, 1.12))
        handle(cv, room, a + 0.1, 0.72, 0.72, 0.15)
    room.box(0.555, 0.965, 0.645, 0.665, 0.0, 0.16, WHITE, top=(248, 248, 246))
    for u in (0.66, 0.86):
        x, y = room.p(u, 0.647, 0.07)
        cv.ellipse((x - 34, y - 9, x + 34, y + 9), (226, 230, 234))
        bx, by = room.p(u, 0.645, 0.01)
        cv.line([(bx, by), (bx, by - 26), (bx + 12, by - 26)], (190, 192, 196), 4)
    for k in range(2):
        a = 0.585 + 0.2 * k
        quad = room.back(a, 0.22, a + 0.15, 0.56)
        cv.poly(quad, (190, 192, 196))
        inner = room.back(a + 0.008, 0.23, a + 0.142, 0.55)
        cv.gradient(cv.pen().poly(inner), (214, 226, 232), (188, 204, 212), inner[0][1], inner[2][1])
        lx, ly = room.p(a + 0.075, 0.19, 0.0)
        lamp_shade(cv, lx, ly - 10, ly + 10, 30, 30, (250, 244, 226))
    # A plant and a bath mat.
    cv.poly(room.floor(0.12, 0.4, 0.38, 0.55, v=0.999), (236, 228, 210))
    px, py = room.p(0.52, 1, 0.06)
    plant(cv, px, py, 160, seed=31, pot=WHITE)
    cv.save(path)


# ---------------------------------------------------------------------------------------------
# Garden: a fenced lawn with flower beds, a stone patio with a table, a pergola.

def draw_garden(path):
    cv = Canvas(1200, 800)
    sky(cv, 430, seed=23)
    hills(cv, 440, 50, (150, 184, 164), seed=9)
    for i, x in enumerate((60, 200, 420, 640, 860, 1060, 1180)):
        tree(cv, x, 470, 230 + 40 * ((i * 7) % 3), seed=90 + i, leaf=(84, 128, 80), dark=(58, 96, 62),
             light=(120, 162, 96))
    # Wooden fence.
    cv.rect((0, 380, 1200, 500), (172, 128, 88))
    for k in range(0, 1200, 24):
        tone = shade((176, 132, 92), 0.92 + 0.1 * ((k // 24) % 3) / 2)
        cv.rect((k + 1, 382, k + 23, 500), tone)
        cv.poly([(k + 1, 382), (k + 12, 374), (k + 23, 382)], tone)
    cv.rect((0, 410, 1200, 418), (150, 108, 72))
    cv.rect((0, 466, 1200, 474), (150, 108, 72))
    lawn = cv.pen().rect((0, 496, 1200, 800))
    cv.gradient(lawn, (128, 172, 92), (92, 142, 66), 496, 800)
    # Flower beds along the fence.
    cv.rect((0, 492, 1200, 520), (120, 88, 62))
    colours = [(236, 104, 120), (250, 214, 96), (255, 255, 255), (176, 110, 196), (244, 150, 80)]
    for i, x in enumerate(range(40, 1200, 110)):
        shrub(cv, x, 512, 100, 44, seed=200 + i, color=(90, 140, 74), flowers=colours)
    # Stepping stones across the lawn.
    for k, (x, y, w) in enumerate(((600, 540, 40), (585, 572, 46), (602, 610, 54), (584, 654, 62), (604, 708, 72))):
        cv.blend(cv.pen().ellipse((x - w + 4, y - w * 0.28 + 6, x + w + 4, y + w * 0.28 + 6)), (20, 40, 10), 0.25, 3)
        cv.ellipse((x - w, y - w * 0.28, x + w, y + w * 0.28), (206, 200, 188))
    # Raised vegetable bed on the left.
    cv.poly([(60, 600), (330, 600), (350, 640), (40, 640)], (150, 108, 72))
    cv.poly([(70, 588), (320, 588), (330, 600), (60, 600)], (112, 80, 56))
    rnd = random.Random(5)
    for k in range(16):
        x = 84 + k * 15
        h = rnd.uniform(20, 38)
        cv.poly([(x - 5, 592), (x, 592 - h), (x + 5, 592)], (86, 150, 70))
        if k % 4 == 1:
            cv.ellipse((x - 5, 580 - h * 0.5, x + 5, 590 - h * 0.5), (220, 60, 50))
    cv.rect((40, 640, 350, 654), shade((150, 108, 72), 0.8))
    # Pergola over a stone patio on the right.
    patio = [(760, 560), (1200, 560), (1200, 800), (700, 800)]
    cv.poly(patio, (204, 196, 182))
    rnd = random.Random(8)
    for r in range(7):
        y0 = 560 + r * 34
        x = 760 - r * 9 - rnd.uniform(0, 30)
        while x < 1200:
            w = rnd.uniform(50, 90)
            cv.rect((x + 2, y0 + 2, x + w - 2, y0 + 32), shade((208, 200, 186), rnd.uniform(0.9, 1.08)), radius=4)
            x += w
    beam = (238, 234, 226)
    for x in (790, 1150):
        cv.rect((x - 9, 330, x + 9, 640), beam)
        cv.rect((x + 4, 330, x + 9, 640), shade(beam, 0.9))
    for y in (320, 336):
        cv.rect((740, y, 1200, y + 10), beam)
    for k in range(12):
        x = 760 + k * 40
        cv.rect((x, 312, x + 8, 346), shade(beam, 0.94))
    # String lights under the pergola.
    pts = bezier((790, 350), (900, 400), (1040, 400), (1150, 350), 20)
    cv.line(pts, CHARCOAL, 1.5)
    for x, y in pts[1:-1:2]:
        cv.blend(cv.pen().ellipse((x - 10, y - 4, x + 10, y + 16)), (255, 230, 160), 0.6, blur=4)
        cv.ellipse((x - 4, y + 2, x + 4, y + 12), (255, 236, 170))
    # Table with an umbrella-less top and four chairs.
    cv.blend(cv.pen().ellipse((860, 690, 1100, 730)), (30, 30, 20), 0.3, blur=6)
    for x in (900, 1060):
        cv.line([(x, 640), (x - 6, 712)], CHARCOAL, 5)
    cv.ellipse((850, 624, 1110, 660), shade(WALNUT, 1.15))
    cv.ellipse((850, 620, 1110, 652), shade(WALNUT, 1.35))
    for cx, back in ((818, -1), (1142, 1)):
        cv.line([(cx - 26, 668), (cx - 30, 730)], CHARCOAL, 4)
        cv.line([(cx + 26, 668), (cx + 30, 730)], CHARCOAL, 4)
        cv.rect((cx - 34, 656, cx + 34, 670), NAVY, radius=4)
        bx = cx + back * 32
        cv.poly([(bx - 6, 660), (bx + 6, 660), (bx + 10 * back + 6, 588), (bx + 10 * back - 6, 588)], NAVY)
    x, y = 960, 616
    cv.poly([(x - 14, y), (x + 14, y), (x + 10, y - 30), (x - 10, y - 30)], WHITE)
    for a in (-0.6, -0.2, 0.2, 0.6):
        cv.ellipse((x + math.sin(a) * 24 - 6, y - 38 - math.cos(a) * 18 - 6,
                    x + math.sin(a) * 24 + 6, y - 38 - math.cos(a) * 18 + 6), (236, 104, 120))
    # Climbing plant on the pergola post.
    for k in range(14):
        y = 350 + k * 20
        cv.ellipse((776 + (k % 2) * 10 - 12, y - 8, 776 + (k % 2) * 10 + 12, y + 8), LEAF if k % 3 else LEAF_DARK)
        if k % 3 == 0:
            cv.ellipse((780 + (k % 2) * 10 - 5, y - 4, 780 + (k % 2) * 10 + 5, y + 6), (236, 104, 120))
    plant(cv, 700, 790, 180, seed=44)
    cv.save(path)


# ---------------------------------------------------------------------------------------------
# The agent's portrait: head and shoulders before a soft office background.

def draw_agent(path):
    cv = Canvas(600, 780)
    cv.gradient(cv.pen().rect((0, 0, 600, 780)), (214, 222, 232), (168, 184, 204), 0, 780)
    # Blurred office behind: windows and a shelf.
    back = cv.pen()
    for x in (30, 150, 430, 530):
        back.rect((x, 60, x + 80, 420))
    cv.blend(back, (246, 248, 250), 0.55, blur=16)
    cv.blend(cv.pen().rect((0, 470, 600, 500)), (120, 100, 80), 0.25, blur=12)
    cv.blend(cv.pen().ellipse((120, 80, 480, 520)), (255, 255, 255), 0.35, blur=40)
    hair = (84, 54, 40)
    hair_light = (116, 78, 56)
    skin = (234, 194, 164)
    skin_shadow = (214, 168, 138)
    # Hair behind the head, falling to the shoulders.
    cv.poly(bezier((176, 340), (150, 470), (170, 560), (210, 610)) + [(390, 610)] +
            bezier((390, 610), (430, 560), (450, 470), (424, 340)), hair)
    cv.ellipse((172, 196, 428, 470), hair)
    # Neck and shoulders.
    neck = [(268, 440), (332, 440), (338, 590), (262, 590)]
    cv.poly(neck, skin)
    cv.clipped(cv.pen().poly(neck), lambda: cv.blend(cv.pen().ellipse((244, 430, 356, 520)), skin_shadow, 0.9, blur=8))
    jacket = NAVY
    body = bezier((20, 780), (30, 640), (110, 590), (230, 572)) + [(300, 600)] + \
        bezier((370, 572), (490, 590), (570, 640), (580, 780))
    cv.poly(body, jacket)
    # Blouse and lapels.
    cv.poly([(246, 574), (354, 574), (300, 720)], (248, 246, 242))
    cv.poly([(230, 572), (262, 566), (300, 690), (286, 780), (200, 780), (250, 660), (206, 610)],
            shade(jacket, 1.15))
    cv.poly([(370, 572), (338, 566), (300, 690), (314, 780), (400, 780), (350, 660), (394, 610)],
            shade(jacket, 1.08))
    cv.line([(300, 690), (286, 780)], NAVY_DARK, 2)
    cv.line([(300, 690), (314, 780)], NAVY_DARK, 2)
    cv.ellipse((372, 640, 388, 656), GOLD)
    # A necklace.
    cv.arc((262, 540, 338, 640), 20, 160, GOLD, 2)
    # Head.
    cv.ellipse((196, 228, 404, 488), skin)
    cv.clipped(cv.pen().ellipse((196, 228, 404, 488)),
               lambda: cv.blend(cv.pen().ellipse((330, 250, 420, 480)), skin_shadow, 0.5, blur=14))
    # Ears and earrings.
    for x in (196, 404):
        cv.ellipse((x - 14, 352, x + 14, 400), skin_shadow)
        cv.ellipse((x - 5, 398, x + 5, 408), GOLD)
    # Hair in front: a cap with a side parting.
    cap = []
    for i in range(0, 181, 6):
        a = math.radians(180 + i)
        cap.append((300 + 118 * math.cos(a), 352 + 142 * math.sin(a)))
    cap += bezier((418, 352), (396, 262), (330, 250), (262, 262), 20)
    cap += bezier((262, 262), (232, 300), (206, 330), (184, 390), 12)
    cv.poly(cap, hair)
    cv.poly(bezier((262, 262), (300, 236), (370, 240), (408, 300), 16) +
            bezier((408, 300), (380, 262), (320, 250), (262, 262), 16), hair_light)
    cv.poly([(182, 340), (200, 330), (196, 470), (178, 440)], hair)
    cv.poly([(418, 330), (402, 320), (406, 470), (424, 440)], hair)
    # Face: brows, eyes, nose, smile, cheeks.
    for x, d in ((256, 1), (344, -1)):
        cv.line([(x - 24, 336 + d * 0), (x, 329), (x + 22, 334)], (92, 62, 46), 5)
        cv.ellipse((x - 12, 356, x + 12, 372), (255, 255, 255))
        cv.ellipse((x - 8, 356, x + 8, 372), (70, 50, 40))
        cv.ellipse((x - 3, 359, x + 2, 364), (255, 255, 255))
        cv.arc((x - 14, 350, x + 14, 378), 200, 340, (70, 50, 40), 2)
        cv.blend(cv.pen().ellipse((x - 30, 392, x + 30, 422)), (236, 140, 130), 0.35, blur=8)
    cv.line([(304, 372), (310, 404), (298, 410)], skin_shadow, 3)
    cv.poly(bezier((264, 428), (280, 452), (320, 452), (336, 428), 16), (190, 84, 90))
    cv.poly(bezier((272, 430), (290, 440), (310, 440), (328, 430), 10) + [(328, 430), (272, 430)], WHITE)
    cv.line(bezier((264, 428), (285, 434), (315, 434), (336, 428), 10), (160, 70, 76), 2)
    # Frame the head and shoulders closer.
    box = (60 * S, 130 * S, 540 * S, 754 * S)
    cv.img = cv.img.crop(box).resize((600 * S, 780 * S), Image.LANCZOS)
    cv.save(path)


# ---------------------------------------------------------------------------------------------
# Area map: streets, a creek, parks, schools and shops around the house, with a walking circle.

def draw_area(path):
    cv = Canvas(1200, 800, (240, 237, 228))
    rnd = random.Random(17)
    land = (240, 237, 228)
    park = (204, 226, 182)
    water = (168, 206, 230)
    block = (232, 228, 216)
    house = (218, 212, 198)
    # Street grid: avenues run across, streets run down; one diagonal road.
    avenues = [(70, "Birch Avenue"), (230, "Maple Grove Lane"), (390, "Cedar Hollow Road"),
               (560, "Linden Avenue"), (720, "Orchard Street")]
    streets = [(110, "1st St"), (290, "2nd St"), (470, "3rd St"), (660, "4th St"), (840, "5th St"),
               (1020, "6th St")]
    # Blocks with small house footprints.
    xs = [0] + [x for x, _ in streets] + [1200]
    ys = [0] + [y for y, _ in avenues] + [800]
    for i in range(len(xs) - 1):
        for j in range(len(ys) - 1):
            x0, x1, y0, y1 = xs[i] + 9, xs[i + 1] - 9, ys[j] + 9, ys[j + 1] - 9
            cv.rect((x0, y0, x1, y1), block, radius=6)
            for row in (y0 + 8, y1 - 38):
                x = x0 + 8
                while x < x1 - 34:
                    w = rnd.uniform(22, 34)
                    cv.rect((x, row + rnd.uniform(0, 6), x + w, row + 24 + rnd.uniform(0, 6)), house, radius=2)
                    x += w + rnd.uniform(8, 16)
    # Parks and a school yard.
    parks = [((300, 400, 460, 550), "Linden Park"), ((850, 70, 1010, 230), "Hollow Green")]
    for (x0, y0, x1, y1), name in parks:
        cv.rect((x0 - 1, y0 - 1, x1 + 1, y1 + 1), park, radius=6)
        for _ in range(26):
            tx, ty = rnd.uniform(x0 + 10, x1 - 10), rnd.uniform(y0 + 10, y1 - 10)
            r = rnd.uniform(5, 9)
            cv.ellipse((tx - r, ty - r, tx + r, ty + r), (170, 204, 150))
    cv.rect((670, 400, 830, 550), (226, 222, 236), radius=6)
    cv.rect((690, 420, 790, 470), (200, 194, 214), radius=3)
    cv.rect((690, 490, 810, 536), (214, 206, 184), radius=18)
    # The creek, winding from the top left to the bottom right.
    creek = bezier((-20, 300), (260, 240), (420, 700), (760, 620), 40) + \
        bezier((760, 620), (960, 580), (1040, 760), (1240, 720), 30)
    cv.line(creek, (150, 190, 214), 34)
    cv.line(creek, water, 26)
    # Roads: casing then fill; main road in a warm yellow.
    for y, name in avenues:
        major = name == "Cedar Hollow Road"
        cv.line([(0, y), (1200, y)], (206, 198, 180), 22 if major else 14)
        cv.line([(0, y), (1200, y)], (252, 232, 168) if major else WHITE, 17 if major else 10)
    for x, name in streets:
        cv.line([(x, 0), (x, 800)], (206, 198, 180), 14)
        cv.line([(x, 0), (x, 800)], WHITE, 10)
    diag = [(470, 390), (1200, 800)]
    cv.line(diag, (206, 198, 180), 22)
    cv.line(diag, (252, 232, 168), 17)
    # Bridges where the roads cross the creek are implied by drawing roads last.
    road_font = font(SANS, 11)
    for y, name in avenues:
        for x in (200, 760):
            cv.text((x, y), name, road_font, (110, 100, 86), anchor="mm")
    for x, name in streets:
        for y in (150, 640):
            cv.rotated_text((x, y), name, road_font, (110, 100, 86), 90)
    cv.rotated_text((900, 611), "Valley Parkway", road_font, (110, 100, 86), -29.3)
    label = font(SANS_BOLD, 13)
    for (x0, y0, x1, y1), name in parks:
        cv.text(((x0 + x1) / 2, (y0 + y1) / 2), name, label, (70, 110, 60), anchor="mm")
    cv.text((740, 480), "Cedar Hollow\nElementary", font(SANS_BOLD, 12), (96, 80, 140), anchor="mm")
    cv.rotated_text((560, 658), "Cedar Creek", font(SERIF_ITALIC, 16), (70, 120, 160), -8)

    # Places of interest: round badges with a letter.
    def badge(x, y, letter, colour):
        cv.ellipse((x - 15, y - 15, x + 15, y + 15), WHITE)
        cv.ellipse((x - 12, y - 12, x + 12, y + 12), colour)
        cv.text((x, y + 1), letter, font(SANS_BOLD, 13), WHITE, anchor="mm")
    places = [(740, 430, "S", (110, 90, 170)), (880, 100, "P", (80, 150, 70)), (330, 430, "P", (80, 150, 70)),
              (1060, 470, "M", (210, 110, 60)), (200, 470, "C", (60, 130, 190)), (570, 300, "T", (200, 70, 80))]
    for x, y, letter, colour in places:
        badge(x, y, letter, colour)
    # Walking distance circle and the property's pin.
    px, py = 560, 230
    ring = cv.pen().ellipse((px - 230, py - 230, px + 230, py + 230))
    cv.blend(ring, NAVY, 0.07)
    for k in range(60):
        a0 = k * 6
        cv.arc((px - 230, py - 230, px + 230, py + 230), a0, a0 + 3, NAVY, 2)
    cv.rect((px - 62, py + 206, px + 62, py + 228), WHITE, outline=NAVY, width=1.5, radius=11)
    cv.text((px, py + 217), "10-minute walk", font(SANS_BOLD, 11), NAVY, anchor="mm")
    cv.blend(cv.pen().ellipse((px - 14, py - 5, px + 14, py + 5)), (0, 0, 0), 0.35, blur=2)
    pin = [(px, py)] + [(px + 22 * math.cos(math.radians(a)), py - 48 + 22 * math.sin(math.radians(a)))
                        for a in range(120, 421, 10)]
    cv.poly(pin, (200, 50, 50))
    cv.ellipse((px - 9, py - 57, px + 9, py - 39), WHITE)
    card = (px + 30, py - 92, px + 262, py - 42)
    cv.blend(cv.pen().rect((card[0] + 3, card[1] + 4, card[2] + 3, card[3] + 4), radius=8), (0, 0, 0), 0.25, 4)
    cv.rect(card, WHITE, outline=(200, 50, 50), width=2, radius=8)
    cv.text((card[0] + 14, card[1] + 10), "1428 Maple Grove Lane", font(SANS_BOLD, 14), NAVY_DARK)
    cv.text((card[0] + 14, card[1] + 30), "Cedar Hollow", font(SANS, 12), (90, 90, 96))
    # Legend, north arrow and scale bar.
    lg = (20, 610, 250, 784)
    cv.blend(cv.pen().rect((lg[0] + 3, lg[1] + 4, lg[2] + 3, lg[3] + 4), radius=8), (0, 0, 0), 0.2, 4)
    cv.rect(lg, WHITE, outline=(190, 184, 170), width=1.5, radius=8)
    cv.text((lg[0] + 14, lg[1] + 10), "Nearby", font(SANS_BOLD, 14), NAVY_DARK)
    rows = [("S", (110, 90, 170), "School"), ("P", (80, 150, 70), "Park"), ("M", (210, 110, 60), "Market"),
            ("C", (60, 130, 190), "Community pool"), ("T", (200, 70, 80), "Bus stop")]
    for k, (letter, colour, text) in enumerate(rows):
        y = lg[1] + 44 + k * 26
        cv.ellipse((lg[0] + 16, y - 10, lg[0] + 36, y + 10), colour)
        cv.text((lg[0] + 26, y + 1), letter, font(SANS_BOLD, 10), WHITE, anchor="mm")
        cv.text((lg[0] + 46, y), text, font(SANS, 12), (60, 60, 66), anchor="lm")
    nx, ny = 1140, 60
    cv.ellipse((nx - 30, ny - 30, nx + 30, ny + 30), WHITE, outline=(190, 184, 170), width=1.5)
    cv.poly([(nx, ny - 22), (nx + 10, ny + 12), (nx, ny + 5), (nx - 10, ny + 12)], NAVY_DARK)
    cv.text((nx, ny + 42), "N", font(SANS_BOLD, 14), NAVY_DARK, anchor="mm")
    sx, sy = 960, 770
    cv.rect((sx - 10, sy - 26, sx + 222, sy + 12), WHITE, radius=6)
    for k in range(4):
        cv.rect((sx + k * 50, sy - 4, sx + (k + 1) * 50, sy + 2), NAVY_DARK if k % 2 == 0 else WHITE,
                outline=NAVY_DARK, width=1)
    cv.text((sx, sy - 8), "0", font(SANS, 11), (60, 60, 66), anchor="ms")
    cv.text((sx + 200, sy - 8), "1000 ft", font(SANS, 11), (60, 60, 66), anchor="ms")
    cv.save(path)


# ---------------------------------------------------------------------------------------------
# Floor plan: both floors side by side, in feet, with doors, windows, stairs and furniture.

PLAN_FT = 12  # pixels per foot
WALL = (52, 56, 64)
FURNITURE = (150, 154, 162)
TINTS = {"living": (250, 243, 228), "bed": (232, 240, 248), "wet": (224, 241, 243), "garage": (236, 236, 234),
         "hall": (246, 245, 241), "porch": (240, 236, 226)}

MAIN_ROOMS = [("Garage", 0, 12, 20, 36, "garage"), ("Laundry", 0, 0, 12, 12, "wet"), ("Bath", 12, 0, 20, 7, "wet"),
              ("Pantry", 12, 7, 20, 12, "hall"), ("Kitchen", 20, 0, 34, 15, "living"),
              ("Dining", 34, 0, 46, 15, "living"), ("Foyer", 20, 15, 28, 36, "hall"),
              ("Living room", 28, 15, 46, 36, "living")]
UPPER_ROOMS = [("Bedroom 2", 0, 0, 14, 14, "bed"), ("Loft", 14, 0, 26, 14, "living"),
               ("Primary bedroom", 26, 0, 46, 18, "bed"), ("Bath", 0, 14, 9, 22, "wet"),
               ("Hall", 9, 14, 26, 22, "hall"), ("", 20, 22, 26, 28, "hall"), ("Linen", 14, 22, 20, 28, "hall"),
               ("Bedroom 3", 0, 22, 14, 36, "bed"), ("Bedroom 4", 14, 28, 26, 36, "bed"),
               ("Primary bath", 26, 18, 38, 28, "wet"), ("Walk-in", 38, 18, 46, 28, "hall"),
               ("Study", 26, 28, 46, 36, "living")]


class Plan:
    def __init__(self, cv, ox, oy):
        self.cv, self.ox, self.oy = cv, ox, oy

    def at(self, x, y):
        return (self.ox + x * PLAN_FT, self.oy + y * PLAN_FT)

    def box(self, x0, y0, x1, y1):
        a, b = self.at(x0, y0), self.at(x1, y1)
        return (a[0], a[1], b[0], b[1])

    def rooms(self, rooms):
        for _, x0, y0, x1, y1, kind in rooms:
            self.cv.rect(self.box(x0, y0, x1, y1), TINTS[kind])

    def walls(self, rooms, width=46, depth=36):
        for _, x0, y0, x1, y1, _ in rooms:
            self.cv.rect(self.box(x0, y0, x1, y1), None, outline=WALL, width=4)
        self.cv.rect(self.box(0, 0, width, depth), None, outline=WALL, width=9)

    def opening(self, x0, y0, x1, y1, fill=PAPER, thick=0.9):
        if y0 == y1:
            self.cv.rect(self.box(x0, y0 - thick / 2, x1, y0 + thick / 2), fill)
        else:
            self.cv.rect(self.box(x0 - thick / 2, y0, x0 + thick / 2, y1), fill)

    def door(self, x0, y0, x1, y1, side, fill=PAPER):
        """An opening from (x0, y0) to (x1, y1) with its leaf hinged at the first end, swinging to side."""
        self.opening(x0, y0, x1, y1, fill)
        length = abs(x1 - x0) + abs(y1 - y0)
        if y0 == y1:
            leaf = (x0, y0 + side * length)
        else:
            leaf = (x0 + side * length, y0)
        hx, hy = self.at(x0, y0)
        self.cv.line([self.at(x0, y0), self.at(*leaf)], WALL, 2)
        a1 = math.degrees(math.atan2(y1 - y0, x1 - x0)) % 360
        a2 = math.degrees(math.atan2(leaf[1] - y0, leaf[0] - x0)) % 360
        start, end = (a1, a2) if (a2 - a1) % 360 == 90 else (a2, a1)
        r = length * PLAN_FT
        self.cv.arc((hx - r, hy - r, hx + r, hy + r), start, end, FURNITURE, 1.2)

    def window(self, x0, y0, x1, y1):
        self.opening(x0, y0, x1, y1, WHITE, thick=1.0)
        a, b = self.at(x0, y0), self.at(x1, y1)
        if y0 == y1:
            for d in (-3, 3):
                self.cv.line([(a[0], a[1] + d), (b[0], b[1] + d)], WALL, 1.2)
            for x in (a[0], b[0]):
                self.cv.line([(x, a[1] - 5), (x, a[1] + 5)], WALL, 2)
        else:
            for d in (-3, 3):
                self.cv.line([(a[0] + d, a[1]), (b[0] + d, b[1])], WALL, 1.2)
            for y in (a[1], b[1]):
                self.cv.line([(a[0] - 5, y), (a[0] + 5, y)], WALL, 2)

    def stairs(self, x0, y0, x1, y1, up=True):
        self.cv.rect(self.box(x0, y0, x1, y1), WHITE, outline=FURNITURE, width=1.2)
        y = y0 + 1
        while y < y1:
            self.cv.line([self.at(x0, y), self.at(x1, y)], FURNITURE, 1)
            y += 1
        mx = (x0 + x1) / 2
        self.cv.line([self.at(mx, y1 - 0.6), self.at(mx, y0 + 1)], WALL, 1.5)
        tip = self.at(mx, y0 + 0.6)
        self.cv.poly([tip, (tip[0] - 5, tip[1] + 9), (tip[0] + 5, tip[1] + 9)], WALL)
        self.cv.text(self.at(mx, y1 + 0.9), "UP" if up else "DN", font(SANS_BOLD, 9), WALL, anchor="mm")

    def thing(self, x0, y0, x1, y1, radius=0, fill=WHITE):
        self.cv.rect(self.box(x0, y0, x1, y1), fill, outline=FURNITURE, width=1.2, radius=radius)

    def round_thing(self, x0, y0, x1, y1, fill=WHITE):
        self.cv.ellipse(self.box(x0, y0, x1, y1), fill, outline=FURNITURE, width=1.2)

    def bed(self, x0, y0, x1, y1):
        self.thing(x0, y0, x1, y1, radius=3)
        w = (x1 - x0)
        self.thing(x0 + 0.4, y0 + 0.4, x0 + w / 2 - 0.2, y0 + 2, radius=3)
        self.thing(x0 + w / 2 + 0.2, y0 + 0.4, x1 - 0.4, y0 + 2, radius=3)
        self.cv.line([self.at(x0, y0 + 3.5), self.at(x1, y0 + 3.5)], FURNITURE, 1.2)
        for nx in (x0 - 2.2, x1 + 0.2):
            self.thing(nx, y0, nx + 2, y0 + 2)

    def labels(self, rooms, places=None):
        for name, x0, y0, x1, y1, _ in rooms:
            if not name:
                continue
            cx, cy = self.at(*(places or {}).get(name, ((x0 + x1) / 2, (y0 + y1) / 2)))
            small = (x1 - x0) < 10
            self.cv.text((cx, cy - 8), name, font(SANS_BOLD, 11 if small else 13), NAVY_DARK, anchor="mm")
            self.cv.text((cx, cy + 9), f"{x1 - x0}' × {y1 - y0}'", font(SANS, 10 if small else 11),
                         (96, 100, 108), anchor="mm")


def draw_plan(path):
    cv = Canvas(1200, 800, PAPER)
    cv.text((40, 30), "1428 Maple Grove Lane", font(SERIF_BOLD, 30), NAVY_DARK)
    cv.text((40, 70), "Floor plan  ·  2,830 sq ft living area  ·  4 bedrooms  ·  2.5 baths  ·  two-car garage",
            font(SANS, 14), (90, 94, 102))
    cv.line([(40, 100), (1160, 100)], GOLD, 2)

    main = Plan(cv, 40, 150)
    cv.rect(main.box(20, 36, 46, 42), TINTS["porch"], outline=FURNITURE, width=1.5)
    main.rooms(MAIN_ROOMS)
    # Furniture first, under the walls.
    main.thing(4, 16, 16, 33, radius=14, fill=(244, 244, 242))
    main.cv.text(main.at(10, 21), "2 cars", font(SANS, 11), FURNITURE, anchor="mm")
    main.thing(0.6, 0.6, 4, 3.6)
    main.thing(4.4, 0.6, 7.8, 3.6)
    main.round_thing(1.2, 1.0, 3.4, 3.2)
    main.round_thing(5.0, 1.0, 7.2, 3.2)
    main.thing(0.6, 8, 8, 11.4)
    main.round_thing(17.3, 0.6, 19.5, 3.0)
    main.thing(12.5, 0.6, 14.5, 2.2)
    for y in (8, 9.6):
        main.cv.line([main.at(12.4, y), main.at(19.6, y)], FURNITURE, 1.2)
    main.thing(20, 0, 34, 2.2)
    main.thing(20, 2.2, 22.2, 12)
    main.thing(31.6, 2.2, 34, 6)
    main.thing(24.5, 8.5, 30.5, 11.5)
    main.round_thing(26, 0.5, 28, 1.8)
    main.thing(37.5, 7, 42.5, 11.5, radius=3)
    for cx in (38.8, 41.2):
        for cy in (6, 12.5):
            main.thing(cx - 0.8, cy - 0.8, cx + 0.8, cy + 0.8, radius=2)
    main.thing(30.5, 19.5, 33.5, 31.5, radius=4)
    main.thing(36, 22.5, 39.5, 28.5, radius=2)
    main.thing(40.5, 32, 43.5, 35, radius=4)
    main.thing(44.6, 22, 46, 29, fill=(226, 220, 208))
    main.thing(33, 33, 36, 35.4, radius=2)
    main.stairs(21, 16, 25, 28)
    main.walls(MAIN_ROOMS)
    main.opening(20, 15, 28, 15)
    main.opening(28, 17, 28, 34)
    main.opening(34, 3, 34, 13)
    main.door(24, 36, 27, 36, -1)
    main.door(20, 32, 20, 35, 1)
    main.door(12, 4, 12, 6.5, 1)
    main.door(12, 8.5, 12, 11, 1)
    main.door(20, 13, 20, 15, 1)
    main.door(17, 7, 19.5, 7, -1)
    main.opening(3, 36, 17, 36, (244, 244, 242), thick=1.2)
    for w in ((23, 0, 31, 0), (37, 0, 43, 0), (46, 3, 46, 12), (46, 18, 46, 21), (46, 30, 46, 34), (31, 36, 43, 36),
              (0, 16, 0, 30), (3, 0, 9, 0)):
        main.window(*w)
    main.labels(MAIN_ROOMS, {"Kitchen": (27.5, 5), "Dining": (40, 3.4), "Living room": (38.5, 19),
                             "Foyer": (24, 30.3), "Garage": (10, 29.5), "Bath": (15, 4.4)})
    main.cv.text(main.at(33, 39), "Covered porch", font(SANS_BOLD, 12), NAVY_DARK, anchor="mm")

    upper = Plan(cv, 620, 150)
    upper.rooms(UPPER_ROOMS)
    upper.bed(3.5, 0.3, 10.5, 7)
    upper.bed(3.5, 22.3, 10.5, 29)
    upper.thing(21.6, 28.6, 25.4, 35.4, radius=3)
    upper.thing(22, 29, 25, 30.6, radius=3)
    upper.bed(32.5, 0.3, 39.5, 7.3)
    upper.thing(15, 1, 24, 4, radius=4)
    upper.thing(17, 6, 22, 9, radius=2)
    upper.thing(0.6, 14.6, 3.6, 21.4, radius=6)
    upper.round_thing(6, 15, 8.4, 17.6)
    upper.thing(6, 19.5, 8.6, 21.4)
    upper.thing(30, 18.6, 37.4, 21.6, radius=8)
    upper.thing(26.6, 22.5, 28.8, 27.4)
    upper.round_thing(34.8, 25, 37.2, 27.4)
    for y in (19.5, 26.5):
        upper.cv.line([upper.at(38.6, y), upper.at(45.4, y)], FURNITURE, 1.2)
    upper.thing(38, 28.6, 45.4, 31)
    upper.thing(40.5, 31.4, 42.9, 33.6, radius=4)
    for y in (23.5, 26.5):
        upper.cv.line([upper.at(14.6, y), upper.at(19.4, y)], FURNITURE, 1.2)
    upper.stairs(21, 16, 25, 28, up=False)
    upper.walls(UPPER_ROOMS)
    upper.opening(20.2, 22, 25.8, 22)
    upper.opening(14.4, 14, 25.6, 14)
    upper.door(9, 19, 9, 21.5, -1)
    upper.door(11, 14, 13.5, 14, -1)
    upper.door(11, 22, 13.5, 22, 1)
    upper.door(14, 25, 14, 27.5, -1)
    upper.door(17, 28, 19.5, 28, 1)
    upper.door(26, 15, 26, 17.5, 1)
    upper.door(30, 18, 33, 18, 1)
    upper.door(38, 18, 41, 18, 1)
    upper.door(26, 29, 26, 31.5, 1)
    for w in ((3, 0, 11, 0), (16, 0, 24, 0), (30, 0, 42, 0), (46, 4, 46, 14), (0, 3, 0, 10), (0, 25, 0, 33),
              (3, 36, 10, 36), (17, 36, 23, 36), (30, 36, 42, 36), (46, 30, 46, 34), (46, 20, 46, 25)):
        upper.window(*w)
    upper.labels(UPPER_ROOMS, {"Bedroom 2": (7, 10.5), "Loft": (20, 11.3), "Primary bedroom": (36, 12.5),
                               "Hall": (14.5, 18), "Bedroom 3": (7, 32.3), "Bedroom 4": (17.8, 32.2),
                               "Primary bath": (32, 24.5), "Study": (32, 32)})

    for plan, title, area in ((main, "MAIN FLOOR", "1,180 sq ft"), (upper, "UPPER FLOOR", "1,650 sq ft")):
        x, y = plan.at(0, -2.2)
        cv.text((x, y), title, font(SANS_BOLD, 14), NAVY, anchor="ls")
        cv.text((x + 132, y), area, font(SANS, 13), (110, 114, 120), anchor="ls")
    # Scale bar and north arrow.
    sx, sy = 860, 740
    for k in range(4):
        cv.rect((sx + k * 5 * PLAN_FT / 1, sy, sx + (k + 1) * 5 * PLAN_FT, sy + 6), NAVY_DARK if k % 2 == 0 else WHITE,
                outline=NAVY_DARK, width=1)
    cv.text((sx, sy - 6), "0", font(SANS, 11), (60, 60, 66), anchor="ms")
    cv.text((sx + 20 * PLAN_FT, sy - 6), "20 ft", font(SANS, 11), (60, 60, 66), anchor="ms")
    nx, ny = 1150, 735
    cv.poly([(nx, ny - 22), (nx + 10, ny + 12), (nx, ny + 5), (nx - 10, ny + 12)], NAVY_DARK)
    cv.text((nx, ny + 28), "N", font(SANS_BOLD, 13), NAVY_DARK, anchor="mm")
    cv.save(path)


SCENES = [("agent.jpg", draw_agent), ("area.jpg", draw_area), ("title.jpg", draw_house), ("plan.jpg", draw_plan),
          ("kitchen.jpg", draw_kitchen), ("living.jpg", draw_living), ("bedroom.jpg", draw_bedroom),
          ("bath.jpg", draw_bath), ("garden.jpg", draw_garden)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    os.makedirs(out, exist_ok=True)
    for name, scene in SCENES:
        scene(os.path.join(out, name))


if __name__ == "__main__":
    main()

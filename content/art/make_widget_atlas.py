#!/usr/bin/env python3
"""Draws the sample widget atlas (content/ui/Atlases/widgets.png and .json): the digits and the minus
sign for sprite-digit numbers, a coin and a gem for inline sprites, a sliced button, a star, a ring,
an arrow, a fold-out arrow, and a trophy and a bolt for trophies and stamina written inline.
Standard library only; run it again after changing a shape."""

import json
import math
import struct
import zlib
from pathlib import Path

W, H = 512, 128


def blank():
    return [[(0, 0, 0, 0) for _ in range(W)] for _ in range(H)]


def put(px, x, y, c):
    if 0 <= x < W and 0 <= y < H:
        px[y][x] = c


def fill(px, x0, y0, x1, y1, c):
    for y in range(y0, y1):
        for x in range(x0, x1):
            put(px, x, y, c)


# Seven segments in a 32 x 48 cell: a top, b top right, c bottom right, d bottom, e bottom left,
# f top left, g middle.
SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd",
    "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcfgd", "-": "g",
}


def segment_boxes(x, y):
    t = 6  # stroke
    return {
        "a": (x + 5, y + 2, x + 27, y + 2 + t),
        "b": (x + 27 - t, y + 4, x + 27, y + 24),
        "c": (x + 27 - t, y + 24, x + 27, y + 44),
        "d": (x + 5, y + 46 - t, x + 27, y + 46),
        "e": (x + 5, y + 24, x + 5 + t, y + 44),
        "f": (x + 5, y + 4, x + 5 + t, y + 24),
        "g": (x + 5, y + 24 - t // 2, x + 27, y + 24 + t // 2),
    }


def digit(px, x, y, ch):
    boxes = segment_boxes(x, y)
    dark = (30, 20, 10, 255)
    for s in SEGMENTS[ch]:
        x0, y0, x1, y1 = boxes[s]
        fill(px, x0 - 2, y0 - 2, x1 + 2, y1 + 2, dark)
    for s in SEGMENTS[ch]:
        x0, y0, x1, y1 = boxes[s]
        fill(px, x0, y0, x1, y1, (255, 255, 255, 255))


def disc(px, cx, cy, r, inner, outer):
    for y in range(int(cy - r - 1), int(cy + r + 2)):
        for x in range(int(cx - r - 1), int(cx + r + 2)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= r - 3:
                put(px, x, y, inner)
            elif d <= r:
                put(px, x, y, outer)


def coin(px, x, y):
    disc(px, x + 24, y + 24, 22, (250, 200, 40, 255), (160, 100, 10, 255))
    fill(px, x + 21, y + 12, x + 27, y + 36, (255, 240, 150, 255))


def gem(px, x, y):
    for yy in range(48):
        half = 22 - abs(yy - 20) * (22 / 20 if yy < 20 else 22 / 28)
        for xx in range(48):
            if abs(xx - 24) <= half:
                edge = abs(xx - 24) > half - 3
                put(px, x + xx, y + yy, (30, 60, 160, 255) if edge else (90, 170, 255, 255))


def button(px, x, y):
    # 96 x 48, rounded, a lighter top half; sliced at 16 on every side.
    r = 14
    for yy in range(48):
        for xx in range(96):
            cx = min(max(xx, r), 95 - r)
            cy = min(max(yy, r), 47 - r)
            d = math.hypot(xx + 0.5 - cx - 0.5, yy + 0.5 - cy - 0.5)
            if d <= r:
                top = yy < 22
                border = d > r - 3 or yy > 44 or yy < 3
                c = (25, 70, 30, 255) if border else ((120, 210, 110, 255) if top else (70, 170, 70, 255))
                put(px, x + xx, y + yy, c)


def inside(pts, px_, py_):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py_) != (yj > py_) and px_ < (xj - xi) * (py_ - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def star(px, x, y):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = 22 if i % 2 == 0 else 9
        pts.append((x + 24 + rr * math.cos(a), y + 25 + rr * math.sin(a)))
    for yy in range(48):
        for xx in range(48):
            if inside(pts, x + xx + 0.5, y + yy + 0.5):
                put(px, x + xx, y + yy, (255, 220, 60, 255))


def ring(px, x, y):
    for yy in range(64):
        for xx in range(64):
            d = math.hypot(xx + 0.5 - 32, yy + 0.5 - 32)
            if 26 <= d <= 31:
                put(px, x + xx, y + yy, (255, 255, 255, 255))


def arrow(px, x, y):
    for yy in range(32):
        for xx in range(48):
            if 10 <= yy < 22 and xx < 30:
                put(px, x + xx, y + yy, (255, 255, 255, 255))
            if xx >= 28 and abs(yy - 16) <= (47 - xx) * 0.8:
                put(px, x + xx, y + yy, (255, 255, 255, 255))


def fold_arrow(px, x, y):
    # 32 x 32, pointing down: a turn about the horizontal axis points it up.
    for yy in range(32):
        for xx in range(32):
            if 6 <= yy < 26 and abs(xx + 0.5 - 16) <= (26 - yy) * 0.75:
                put(px, x + xx, y + yy, (255, 255, 255, 255))


def trophy(px, x, y):
    # 48 x 48: a cup on a stem and a foot, for trophy counts written inline.
    cup = [(8, 6), (40, 6), (36, 24), (28, 30), (20, 30), (12, 24)]
    for yy in range(48):
        for xx in range(48):
            if inside(cup, xx + 0.5, yy + 0.5) or (21 <= xx < 27 and 30 <= yy < 38) or (13 <= xx < 35 and 38 <= yy < 44):
                put(px, x + xx, y + yy, (250, 190, 50, 255))
            elif 4 <= yy < 18 and (3 <= xx < 9 or 39 <= xx < 45) and not (5 <= yy < 16 and (5 <= xx < 8 or 40 <= xx < 43)):
                put(px, x + xx, y + yy, (200, 140, 30, 255))


def bolt(px, x, y):
    # 48 x 48: a lightning bolt, for stamina written inline.
    pts = [(28, 2), (10, 26), (22, 26), (16, 46), (38, 18), (26, 18), (34, 2)]
    for yy in range(48):
        for xx in range(48):
            if inside(pts, xx + 0.5, yy + 0.5):
                put(px, x + xx, y + yy, (120, 230, 90, 255))


def frame(px, x, y):
    # 48 x 48, a rounded line 4 wide; sliced at 12 on every side.
    r = 10
    for yy in range(48):
        for xx in range(48):
            cx = min(max(xx, r), 47 - r)
            cy = min(max(yy, r), 47 - r)
            d = math.hypot(xx + 0.5 - cx - 0.5, yy + 0.5 - cy - 0.5)
            inner_box = 4 <= xx < 44 and 4 <= yy < 44
            if d <= r and (d > r - 4 or not inner_box):
                put(px, x + xx, y + yy, (255, 255, 255, 255))


def write_png(path, px):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


def main():
    px = blank()
    sprites = []
    for i, ch in enumerate("0123456789-"):
        digit(px, i * 32, 0, ch)
        sprites.append({"name": ch, "rect": [i * 32, 0, 32, 48]})
    coin(px, 352, 0)
    sprites.append({"name": "coin", "rect": [352, 0, 48, 48]})
    gem(px, 400, 0)
    sprites.append({"name": "gem", "rect": [400, 0, 48, 48]})
    star(px, 448, 0)
    sprites.append({"name": "star", "rect": [448, 0, 48, 48]})
    button(px, 0, 64)
    sprites.append({"name": "button", "rect": [0, 64, 96, 48], "border": [16, 16, 16, 16]})
    ring(px, 96, 64)
    sprites.append({"name": "ring", "rect": [96, 64, 64, 64]})
    arrow(px, 160, 64)
    sprites.append({"name": "arrow", "rect": [160, 64, 48, 32]})
    frame(px, 208, 64)
    sprites.append({"name": "frame", "rect": [208, 64, 48, 48], "border": [12, 12, 12, 12]})
    fold_arrow(px, 256, 64)
    sprites.append({"name": "foldArrow", "rect": [256, 64, 32, 32]})
    trophy(px, 288, 64)
    sprites.append({"name": "trophyCurrency", "rect": [288, 64, 48, 48]})
    bolt(px, 336, 64)
    sprites.append({"name": "physicalStrength", "rect": [336, 64, 48, 48]})
    # Atlas rects count y from the texture's bottom edge.
    for sprite in sprites:
        x, y, w, h = sprite["rect"]
        sprite["rect"] = [x, H - y - h, w, h]
    here = Path(__file__).resolve().parent.parent / "ui" / "Atlases"
    write_png(here / "widgets.png", px)
    (here / "widgets.json").write_text(json.dumps({"texture": "widgets.png", "sprites": sprites}, indent=2) + "\n")


if __name__ == "__main__":
    main()

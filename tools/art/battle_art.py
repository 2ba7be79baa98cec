#!/usr/bin/env python3
"""Draws the battle's sample sprites and packs them into one atlas: OUT/Battle.png and
OUT/Battle.spriteatlas (the atlas JSON naming the picture). Standard library only; the same
output every run."""

import json
import math
import struct
import sys
import zlib
from pathlib import Path

PPU = 32  # pixels of a sprite that make one world unit


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            r, g, b, a = c
            if a >= 255:
                self.px[y][x] = (r, g, b, 255)
                return
            if a <= 0:
                return
            dr, dg, db, da = self.px[y][x]
            k = a / 255.0
            oa = a + da * (1 - k)
            self.px[y][x] = (int(r * k + dr * (1 - k)), int(g * k + dg * (1 - k)), int(b * k + db * (1 - k)),
                             min(255, int(oa)))

    def disc(self, cx, cy, r, c, ring=None):
        """A filled circle (anti-aliased edge); with `ring`, only the band ring pixels wide."""
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                cover = max(0.0, min(1.0, r - d + 0.5))
                if ring is not None:
                    cover = min(cover, max(0.0, min(1.0, d - (r - ring) + 0.5)))
                if cover > 0:
                    self.put(x, y, (c[0], c[1], c[2], int(c[3] * cover)))

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry)
                cover = max(0.0, min(1.0, (1.0 - d) * min(rx, ry) + 0.5))
                if cover > 0:
                    self.put(x, y, (c[0], c[1], c[2], int(c[3] * cover)))

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c)

    def poly(self, points, c):
        """A filled polygon, by the even-odd rule at pixel centres."""
        for y in range(self.h):
            yc = y + 0.5
            xs = []
            n = len(points)
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.5)), int(math.ceil(xs[i + 1] - 0.5))):
                    self.put(x, y, c)


def shade(c, k):
    return (max(0, min(255, int(c[0] * k))), max(0, min(255, int(c[1] * k))), max(0, min(255, int(c[2] * k))), c[3])


# The sprites, each a function drawing into a canvas of its size. Sprites face up (+y is the top of
# the picture): a hero's nose and hands point the way it faces.

def hero(body, dead=False):
    def draw(cv):
        s = cv.w
        c = s / 2
        cv.disc(c, c + 1.5, s * 0.40, (0, 0, 0, 90))
        cv.disc(c, c, s * 0.40, shade(body, 0.55))
        cv.disc(c, c, s * 0.36, body)
        cv.disc(c - s * 0.08, c - s * 0.08, s * 0.18, shade(body, 1.25))
        # hands ahead on both sides
        for hx in (-1, 1):
            cv.disc(c + hx * s * 0.33, c - s * 0.22, s * 0.09, shade(body, 0.6))
            cv.disc(c + hx * s * 0.33, c - s * 0.22, s * 0.07, shade(body, 1.1))
        if dead:
            for e in (-1, 1):
                ex, ey = c + e * s * 0.13, c - s * 0.14
                for t in range(-3, 4):
                    cv.put(int(ex + t * 0.7), int(ey + t * 0.7), (30, 20, 20, 255))
                    cv.put(int(ex + t * 0.7), int(ey - t * 0.7), (30, 20, 20, 255))
        else:
            for e in (-1, 1):
                cv.disc(c + e * s * 0.13, c - s * 0.15, s * 0.07, (255, 255, 255, 255))
                cv.disc(c + e * s * 0.13, c - s * 0.19, s * 0.035, (20, 20, 30, 255))
    return draw


def slime(body, crown=False, dead=False):
    def draw(cv):
        s = cv.w
        c = s / 2
        cv.ellipse(c, c + s * 0.06, s * 0.44, s * 0.40, (0, 0, 0, 80))
        cv.ellipse(c, c + s * 0.04, s * 0.42, s * 0.38, shade(body, 0.55))
        cv.ellipse(c, c + s * 0.04, s * 0.38, s * 0.34, body)
        cv.ellipse(c - s * 0.12, c - s * 0.08, s * 0.12, s * 0.08, (255, 255, 255, 120))
        if dead:
            for e in (-1, 1):
                ex, ey = c + e * s * 0.14, c
                for t in range(-2, 3):
                    cv.put(int(ex + t), int(ey + t), (20, 20, 20, 255))
                    cv.put(int(ex + t), int(ey - t), (20, 20, 20, 255))
        else:
            for e in (-1, 1):
                cv.disc(c + e * s * 0.14, c - s * 0.02, s * 0.06, (20, 30, 20, 255))
        if crown:
            y0 = int(s * 0.06)
            pts = [(c - s * 0.2, y0 + s * 0.16), (c - s * 0.2, y0), (c - s * 0.1, y0 + s * 0.08), (c, y0 - s * 0.02),
                   (c + s * 0.1, y0 + s * 0.08), (c + s * 0.2, y0), (c + s * 0.2, y0 + s * 0.16)]
            cv.poly(pts, (250, 205, 60, 255))
    return draw


def disc(rim, face):
    def draw(cv):
        s = cv.w
        c = s / 2
        cv.disc(c, c, s * 0.46, rim)
        cv.disc(c, c, s * 0.34, face)
        cv.disc(c, c, s * 0.12, rim)
        cv.rect(int(c - 1), int(c - s * 0.42), int(c + 1), int(c - s * 0.2), (255, 255, 255, 230))
    return draw


def ring(c_, width):
    def draw(cv):
        s = cv.w
        cv.disc(s / 2, s / 2, s * 0.47, c_, ring=width)
    return draw


def blob(colour, core=(255, 255, 255, 200)):
    def draw(cv):
        s = cv.w
        cv.disc(s / 2, s / 2, s * 0.45, shade(colour, 0.6))
        cv.disc(s / 2, s / 2, s * 0.38, colour)
        cv.disc(s * 0.42, s * 0.42, s * 0.14, core)
    return draw


def puff(cv):
    """A soft white particle: brightest at the centre, fading out (tinted by the effect)."""
    s = cv.w
    for y in range(s):
        for x in range(s):
            d = math.hypot(x + 0.5 - s / 2, y + 0.5 - s / 2) / (s / 2)
            if d < 1:
                cv.put(x, y, (255, 255, 255, int(255 * (1 - d) ** 1.6)))


def spark(cv):
    """A four-pointed white star."""
    s = cv.w
    c = s / 2
    cv.poly([(c, 0), (c + s * 0.12, c - s * 0.12), (s, c), (c + s * 0.12, c + s * 0.12), (c, s),
             (c - s * 0.12, c + s * 0.12), (0, c), (c - s * 0.12, c - s * 0.12)], (255, 255, 255, 255))
    cv.disc(c, c, s * 0.16, (255, 255, 255, 255))


def splat(cv):
    """A white paint splat lying on the floor (tinted by the splat's colour)."""
    s = cv.w
    cv.disc(s / 2, s / 2, s * 0.3, (255, 255, 255, 235))
    for i in range(9):
        a = i * 2.399
        r = s * (0.3 + 0.1 * ((i * 7) % 3))
        cv.disc(s / 2 + math.cos(a) * r, s / 2 + math.sin(a) * r, s * (0.05 + 0.02 * (i % 3)), (255, 255, 255, 235))


def patch(colour):
    def draw(cv):
        s = cv.w
        cv.disc(s / 2, s / 2, s * 0.46, (colour[0], colour[1], colour[2], 90))
        cv.disc(s / 2, s / 2, s * 0.34, (colour[0], colour[1], colour[2], 150))
    return draw


def bar(cv):
    cv.rect(0, 0, cv.w, cv.h, (255, 255, 255, 255))


def shadow(cv):
    cv.ellipse(cv.w / 2, cv.h / 2, cv.w * 0.46, cv.h * 0.36, (0, 0, 0, 110))


def marker(cv):
    s = cv.w
    c = s / 2
    cv.poly([(c - s * 0.42, s * 0.12), (c + s * 0.42, s * 0.12), (c, s * 0.88)], (40, 30, 0, 255))
    cv.poly([(c - s * 0.32, s * 0.18), (c + s * 0.32, s * 0.18), (c, s * 0.76)], (255, 230, 60, 255))


def crown(cv):
    s = cv.w
    c = s / 2
    pts = [(s * 0.1, s * 0.8), (s * 0.1, s * 0.25), (s * 0.3, s * 0.5), (c, s * 0.15), (s * 0.7, s * 0.5),
           (s * 0.9, s * 0.25), (s * 0.9, s * 0.8)]
    cv.poly(pts, (140, 100, 10, 255))
    cv.poly([(x * 0.85 + c * 0.15, y * 0.85 + c * 0.15) for x, y in pts], (250, 205, 60, 255))


def block(base, detail):
    def draw(cv):
        cv.rect(0, 0, cv.w, cv.h, shade(base, 0.55))
        cv.rect(2, 2, cv.w - 2, cv.h - 2, base)
        cv.rect(2, 2, cv.w - 2, 6, shade(base, 1.2))
        detail(cv)
    return draw


def stone_detail(cv):
    for y in range(10, cv.h - 4, 10):
        cv.rect(3, y, cv.w - 3, y + 1, (0, 0, 0, 60))
    for i, y in enumerate(range(3, cv.h - 4, 10)):
        x = 12 if i % 2 == 0 else 22
        cv.rect(x, y, x + 1, y + 8, (0, 0, 0, 60))


def crate_detail(cv):
    cv.rect(3, cv.h // 2 - 1, cv.w - 3, cv.h // 2 + 1, (80, 50, 20, 255))
    for i in range(4, cv.w - 4):
        cv.put(i, i, (80, 50, 20, 255))
        cv.put(i, i + 1, (80, 50, 20, 255))


def bush(cv):
    s = cv.w
    for (x, y, r) in ((0.3, 0.4, 0.25), (0.65, 0.35, 0.28), (0.5, 0.65, 0.3), (0.28, 0.7, 0.2), (0.75, 0.7, 0.2)):
        cv.disc(s * x, s * y, s * r, (30, 90, 30, 255))
    for (x, y, r) in ((0.3, 0.38, 0.18), (0.63, 0.32, 0.2), (0.5, 0.6, 0.22)):
        cv.disc(s * x, s * y, s * r, (60, 150, 50, 255))


def grass(cv):
    s = cv.w
    for i in range(7):
        x = 3 + i * (s - 6) / 6
        cv.poly([(x - 2, s - 2), (x + 2, s - 2), (x + (i % 3 - 1) * 3, s * 0.25)], (70, 150, 50, 220))


def teleportal(cv):
    s = cv.w
    cv.disc(s / 2, s / 2, s * 0.47, (110, 40, 160, 255))
    cv.disc(s / 2, s / 2, s * 0.38, (190, 110, 255, 255))
    cv.disc(s / 2, s / 2, s * 0.26, (60, 20, 100, 255))
    cv.disc(s / 2, s / 2, s * 0.12, (230, 200, 255, 255))


def furnace(cv):
    s = cv.w
    cv.disc(s / 2, s / 2, s * 0.46, (70, 60, 60, 255))
    cv.disc(s / 2, s / 2, s * 0.36, (230, 120, 30, 255))
    cv.disc(s / 2, s / 2, s * 0.2, (255, 230, 120, 255))


def door(open_):
    def draw(cv):
        cv.rect(0, 0, cv.w, cv.h, (60, 40, 25, 255))
        if open_:
            cv.rect(4, 4, cv.w - 4, cv.h - 4, (20, 15, 10, 255))
            cv.rect(6, 6, cv.w - 6, cv.h - 6, (120, 230, 140, 160))
        else:
            cv.rect(4, 4, cv.w - 4, cv.h - 4, (140, 90, 50, 255))
            for x in range(9, cv.w - 4, 8):
                cv.rect(x, 4, x + 1, cv.h - 4, (90, 55, 30, 255))
            cv.disc(cv.w * 0.72, cv.h * 0.5, 2.5, (240, 200, 60, 255))
    return draw


def shrine(cv):
    s = cv.w
    cv.poly([(s * 0.5, s * 0.05), (s * 0.95, s * 0.5), (s * 0.5, s * 0.95), (s * 0.05, s * 0.5)], (90, 120, 200, 255))
    cv.poly([(s * 0.5, s * 0.2), (s * 0.8, s * 0.5), (s * 0.5, s * 0.8), (s * 0.2, s * 0.5)], (170, 210, 255, 255))


def chest(cv):
    cv.rect(2, 6, cv.w - 2, cv.h - 3, (120, 70, 30, 255))
    cv.rect(4, 8, cv.w - 4, cv.h - 5, (170, 110, 50, 255))
    cv.rect(2, cv.h // 2, cv.w - 2, cv.h // 2 + 2, (230, 190, 60, 255))
    cv.rect(cv.w // 2 - 2, cv.h // 2 - 2, cv.w // 2 + 2, cv.h // 2 + 4, (250, 220, 90, 255))


def cell(base, mark):
    def draw(cv):
        cv.rect(0, 0, cv.w, cv.h, (base[0], base[1], base[2], 150))
        cv.rect(1, 1, cv.w - 1, cv.h - 1, (base[0], base[1], base[2], 110))
        mark(cv)
    return draw


def flame(cv):
    s = cv.w
    cv.poly([(s * 0.2, s * 0.85), (s * 0.5, s * 0.1), (s * 0.8, s * 0.85)], (255, 200, 60, 230))
    cv.poly([(s * 0.35, s * 0.85), (s * 0.5, s * 0.4), (s * 0.65, s * 0.85)], (255, 250, 200, 230))


def frost(cv):
    s = cv.w
    for a in range(3):
        t = a * math.pi / 3
        for k in range(-int(s * 0.4), int(s * 0.4)):
            cv.put(int(s / 2 + k * math.cos(t)), int(s / 2 + k * math.sin(t)), (235, 250, 255, 230))


def bubbles(cv):
    s = cv.w
    for (x, y, r) in ((0.3, 0.35, 0.14), (0.65, 0.55, 0.18), (0.4, 0.72, 0.1)):
        cv.disc(s * x, s * y, s * r, (200, 255, 120, 220), ring=1.5)


def ice_block(cv):
    cv.rect(0, 0, cv.w, cv.h, (120, 200, 255, 130))
    cv.rect(2, 2, cv.w - 2, cv.h - 2, (190, 235, 255, 110))
    for i in range(4, cv.w - 8):
        cv.put(i, 6 + i // 3, (255, 255, 255, 180))


def clock(cv):
    cv.rect(0, 0, cv.w, cv.h, (255, 255, 255, 255))


def spring(cv):
    s = cv.w
    cv.rect(0, 0, s, s, (90, 90, 100, 255))
    for y in range(4, s - 3, 6):
        cv.rect(4, y, s - 4, y + 3, (200, 200, 210, 255))


def statue(cv):
    s = cv.w
    cv.rect(0, 0, s, s, (95, 92, 98, 255))
    cv.rect(2, 2, s - 2, s - 2, (165, 160, 168, 255))
    cv.rect(2, 2, s - 2, 5, (190, 186, 194, 255))


# The statue's 16 faces, one cell of its face sheet each: eyes, brows and mouth.
FACES = [
    ("dot", None, "flat"),        # content
    ("dot", "angry", "frown"),    # aggressive
    ("wide", "up", "open"),       # panic
    ("cross", None, "wave"),      # hurt
    ("odd", None, "wave"),        # bamboozled
    ("slit", None, "flat"),       # focus
    ("happy", None, "smile"),     # happy
    ("dot", "up", "frown"),       # worried
    ("side", None, "small"),      # retrieving
    ("cross", None, "flat"),      # dead
    ("dot", None, "frown"),       # sad
    ("shut", None, "flat"),       # blinkcontent
    ("shut", None, "frown"),      # blinksad
    ("shut", "angry", "frown"),   # blinkggressive
    ("wide", None, "open"),       # shocked
    ("shut", None, "open"),       # blinkshocked
]


def face(eyes, brows, mouth):
    ink = (40, 36, 44, 255)

    def draw(cv):
        for cx in (4, 11):
            if eyes == "dot":
                cv.rect(cx, 5, cx + 2, 7, ink)
            elif eyes == "wide":
                cv.rect(cx - 1, 4, cx + 3, 8, ink)
                cv.rect(cx, 5, cx + 2, 7, (240, 240, 240, 255))
            elif eyes == "cross":
                for d in range(3):
                    cv.put(cx - 1 + d, 4 + d, ink)
                    cv.put(cx + 1 - d, 4 + d, ink)
            elif eyes == "odd":
                size = 1 if cx == 4 else 3
                cv.rect(cx, 5, cx + size, 5 + size, ink)
            elif eyes == "slit":
                cv.rect(cx - 1, 6, cx + 3, 7, ink)
            elif eyes == "happy":
                cv.put(cx, 5, ink)
                cv.put(cx - 1, 6, ink)
                cv.put(cx + 1, 6, ink)
            elif eyes == "side":
                cv.rect(cx + 1, 5, cx + 3, 7, ink)
            elif eyes == "shut":
                cv.rect(cx - 1, 6, cx + 3, 7, ink)
            if brows == "angry":
                cv.put(cx - 1 if cx == 4 else cx + 2, 2, ink)
                cv.rect(cx, 3, cx + 2, 4, ink)
            elif brows == "up":
                cv.put(cx - 1 if cx == 11 else cx + 2, 2, ink)
                cv.rect(cx, 3, cx + 2, 4, ink)
        if mouth == "flat":
            cv.rect(5, 11, 11, 12, ink)
        elif mouth == "frown":
            cv.rect(6, 11, 10, 12, ink)
            cv.put(5, 12, ink)
            cv.put(10, 12, ink)
        elif mouth == "smile":
            cv.rect(6, 12, 10, 13, ink)
            cv.put(5, 11, ink)
            cv.put(10, 11, ink)
        elif mouth == "open":
            cv.rect(6, 10, 10, 14, ink)
        elif mouth == "wave":
            for x in range(4, 12):
                cv.put(x, 11 + (x % 2), ink)
        elif mouth == "small":
            cv.rect(7, 11, 9, 12, ink)
    return draw


# 5 x 7 glyphs of the battle's labels (captions, head bars, numbers): printable ASCII.
GLYPHS = {
    '0': ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    '1': ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    '2': ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    '3': ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    '4': ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    '5': ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    '6': ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    '7': ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    '8': ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    '9': ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'F': ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'J': ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'Q': ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    'W': ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    'X': ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    'Y': ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    'Z': ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    'a': ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
    'b': ["10000", "10000", "10110", "11001", "10001", "10001", "11110"],
    'c': ["00000", "00000", "01110", "10000", "10000", "10001", "01110"],
    'd': ["00001", "00001", "01101", "10011", "10001", "10001", "01111"],
    'e': ["00000", "00000", "01110", "10001", "11111", "10000", "01110"],
    'f': ["00110", "01001", "01000", "11100", "01000", "01000", "01000"],
    'g': ["00000", "01111", "10001", "10001", "01111", "00001", "01110"],
    'h': ["10000", "10000", "10110", "11001", "10001", "10001", "10001"],
    'i': ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    'j': ["00010", "00000", "00110", "00010", "00010", "10010", "01100"],
    'k': ["10000", "10000", "10010", "10100", "11000", "10100", "10010"],
    'l': ["01100", "00100", "00100", "00100", "00100", "00100", "01110"],
    'm': ["00000", "00000", "11010", "10101", "10101", "10001", "10001"],
    'n': ["00000", "00000", "10110", "11001", "10001", "10001", "10001"],
    'o': ["00000", "00000", "01110", "10001", "10001", "10001", "01110"],
    'p': ["00000", "00000", "11110", "10001", "11110", "10000", "10000"],
    'q': ["00000", "00000", "01101", "10011", "01111", "00001", "00001"],
    'r': ["00000", "00000", "10110", "11001", "10000", "10000", "10000"],
    's': ["00000", "00000", "01110", "10000", "01110", "00001", "11110"],
    't': ["01000", "01000", "11100", "01000", "01000", "01001", "00110"],
    'u': ["00000", "00000", "10001", "10001", "10001", "10011", "01101"],
    'v': ["00000", "00000", "10001", "10001", "10001", "01010", "00100"],
    'w': ["00000", "00000", "10001", "10001", "10101", "10101", "01010"],
    'x': ["00000", "00000", "10001", "01010", "00100", "01010", "10001"],
    'y': ["00000", "00000", "10001", "10001", "01111", "00001", "01110"],
    'z': ["00000", "00000", "11111", "00010", "00100", "01000", "11111"],
    '!': ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    '"': ["01010", "01010", "01010", "00000", "00000", "00000", "00000"],
    '#': ["01010", "01010", "11111", "01010", "11111", "01010", "01010"],
    '$': ["00100", "01111", "10100", "01110", "00101", "11110", "00100"],
    '%': ["11000", "11001", "00010", "00100", "01000", "10011", "00011"],
    '&': ["01100", "10010", "10100", "01000", "10101", "10010", "01101"],
    "'": ["00100", "00100", "01000", "00000", "00000", "00000", "00000"],
    '(': ["00010", "00100", "01000", "01000", "01000", "00100", "00010"],
    ')': ["01000", "00100", "00010", "00010", "00010", "00100", "01000"],
    '*': ["00000", "00100", "10101", "01110", "10101", "00100", "00000"],
    '+': ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    ',': ["00000", "00000", "00000", "00000", "01100", "00100", "01000"],
    '-': ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    '.': ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    '/': ["00001", "00010", "00010", "00100", "01000", "01000", "10000"],
    ':': ["00000", "00100", "00100", "00000", "00100", "00100", "00000"],
    ';': ["00000", "01100", "01100", "00000", "01100", "00100", "01000"],
    '<': ["00010", "00100", "01000", "10000", "01000", "00100", "00010"],
    '=': ["00000", "00000", "11111", "00000", "11111", "00000", "00000"],
    '>': ["01000", "00100", "00010", "00001", "00010", "00100", "01000"],
    '?': ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    '@': ["01110", "10001", "00001", "01101", "10101", "10101", "01110"],
    '[': ["01110", "01000", "01000", "01000", "01000", "01000", "01110"],
    '\\': ["10000", "01000", "01000", "00100", "00010", "00010", "00001"],
    ']': ["01110", "00010", "00010", "00010", "00010", "00010", "01110"],
    '^': ["00100", "01010", "10001", "00000", "00000", "00000", "00000"],
    '_': ["00000", "00000", "00000", "00000", "00000", "00000", "11111"],
    '`': ["01000", "00100", "00010", "00000", "00000", "00000", "00000"],
    '{': ["00010", "00100", "00100", "01000", "00100", "00100", "00010"],
    '|': ["00100", "00100", "00100", "00100", "00100", "00100", "00100"],
    '}': ["01000", "00100", "00100", "00010", "00100", "00100", "01000"],
    '~': ["00000", "00000", "01000", "10101", "00010", "00000", "00000"],
}

# Sprite names of the glyphs that are not letters or digits (the client looks them up by these).
GLYPH_NAMES = {
    '!': "bang", '"': "quote", '#': "hash", '$': "dollar", '%': "percent", '&': "amp", "'": "apos",
    '(': "lparen", ')': "rparen", '*': "star", '+': "plus", ',': "comma", '-': "dash", '.': "dot",
    '/': "slash", ':': "colon", ';': "semicolon", '<': "less", '=': "equals", '>': "greater",
    '?': "question", '@': "at", '[': "lbracket", '\\': "backslash", ']': "rbracket", '^': "caret",
    '_': "underscore", '`': "grave", '{': "lbrace", '|': "bar", '}': "rbrace", '~': "tilde",
}


def glyph_name(ch):
    # Lower-case letters get their own prefix, so no name differs from another by case alone.
    if ch.islower():
        return "font_lc_" + ch
    return "font_" + GLYPH_NAMES.get(ch, ch)


def glyph(rows):
    def draw(cv):
        for y, row in enumerate(rows):
            for x, bit in enumerate(row):
                if bit == '1':
                    cv.rect(x * 2 + 1, y * 2 + 1, x * 2 + 3, y * 2 + 3, (0, 0, 0, 200))
                    cv.rect(x * 2, y * 2, x * 2 + 2, y * 2 + 2, (255, 255, 255, 255))
    return draw


def sprites():
    out = [
        ("hero_ash", 40, hero((240, 140, 60, 255))),
        ("hero_ash_dead", 40, hero((150, 120, 110, 255), dead=True)),
        ("hero_bram", 40, hero((110, 200, 120, 255))),
        ("hero_bram_dead", 40, hero((120, 140, 120, 255), dead=True)),
        ("foot_ring", 48, ring((255, 255, 255, 255), 5)),
        ("local_marker", 24, marker),
        ("shadow", 40, shadow),
        ("disc_plain", 20, disc((90, 90, 110, 255), (230, 230, 240, 255))),
        ("hat_crown", 20, crown),
        ("slime", 36, slime((90, 200, 80, 255))),
        ("slime_dead", 36, slime((110, 130, 100, 255), dead=True)),
        ("slime_king", 48, slime((170, 90, 200, 255), crown=True)),
        ("slime_king_dead", 48, slime((130, 110, 140, 255), crown=True, dead=True)),
        ("spitter", 36, slime((230, 200, 60, 255))),
        ("spitter_dead", 36, slime((150, 140, 100, 255), dead=True)),
        ("shaman", 36, slime((70, 150, 230, 255))),
        ("shaman_dead", 36, slime((110, 130, 150, 255), dead=True)),
        ("charger", 40, slime((220, 70, 60, 255))),
        ("charger_dead", 40, slime((150, 110, 105, 255), dead=True)),
        ("trapper", 36, slime((150, 100, 60, 255))),
        ("trapper_dead", 36, slime((120, 105, 95, 255), dead=True)),
        ("pickup_exp", 18, blob((70, 150, 255, 255))),
        ("pickup_chest", 24, chest),
        ("fx_slimeball", 16, blob((120, 230, 80, 255))),
        ("fx_shard", 14, blob((120, 230, 255, 255))),
        ("fx_goo", 16, blob((180, 90, 220, 255))),
        ("fx_wisp", 14, blob((255, 250, 180, 255))),
        ("fx_pebble", 12, blob((160, 140, 120, 255))),
        ("fx_seeker", 14, blob((255, 90, 90, 255))),
        ("fx_feather", 14, blob((240, 240, 255, 255))),
        ("fx_projectile", 14, blob((255, 200, 80, 255))),
        ("fx_area", 64, ring((255, 120, 60, 200), 4)),
        ("fx_amulet", 16, blob((255, 220, 90, 255))),
        ("fx_explosion", 64, blob((255, 150, 40, 200), (255, 240, 180, 230))),
        ("fx_object", 16, blob((200, 200, 200, 255))),
        ("ice_block", 40, ice_block),
        ("fire_aura", 28, flame),
        ("frost_burst", 28, frost),
        ("disc_dropped", 28, ring((255, 230, 60, 255), 3)),
        ("clock_bar", 4, clock),
        ("arena_obstacle", 32, block((150, 140, 130, 255), stone_detail)),
        ("arena_crate", 32, block((190, 130, 70, 255), crate_detail)),
        ("arena_statue", 32, statue),
        ("arena_bush", 32, bush),
        ("arena_grass", 16, grass),
        ("arena_teleportal", 40, teleportal),
        ("arena_furnace", 32, furnace),
        ("arena_spring", 32, spring),
        ("arena_door", 32, door(False)),
        ("arena_door_open", 32, door(True)),
        ("arena_shrine", 28, shrine),
        ("arena_chest", 28, chest),
        ("cell_fire", 16, cell((230, 90, 20), flame)),
        ("cell_ice", 16, cell((150, 210, 255), frost)),
        ("cell_toxic", 16, cell((120, 200, 40), bubbles)),
        ("fx_puff", 16, puff),
        ("fx_spark", 12, spark),
        ("decal_splat", 32, splat),
        ("decal_ice", 32, patch((170, 225, 255))),
        ("decal_toxic", 32, patch((130, 220, 60))),
        ("ind_ring", 64, ring((255, 255, 255, 255), 3)),
        ("ind_fill", 8, bar),
    ]
    for i, (eyes, brows, mouth) in enumerate(FACES):
        out.append(("statue_face_%d" % i, 16, face(eyes, brows, mouth)))
    for ch, rows in sorted(GLYPHS.items()):
        out.append((glyph_name(ch), (11, 15), glyph(rows)))
    return out


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def shelf_pack(drawn, width):
    """Packs (name, picture) pairs in shelves, tallest first, two pixels apart so sampling never bleeds:
    the page's rows, its height and the atlas entries in the order drawn (rects count rows from the
    page's bottom, as atlases do)."""
    x = y = shelf = 0
    placed = {}
    for name, cv in sorted(drawn, key=lambda d: (-d[1].h, d[0])):
        if x + cv.w > width:
            x, y, shelf = 0, y + shelf + 2, 0
        placed[name] = (x, y, cv)
        x += cv.w + 2
        shelf = max(shelf, cv.h)
    height = y + shelf
    page = [[(0, 0, 0, 0)] * width for _ in range(height)]
    entries = []
    for name, _ in drawn:
        px, py, cv = placed[name]
        for yy in range(cv.h):
            page[py + yy][px:px + cv.w] = cv.px[yy]
        entries.append({"name": name, "rect": [px, height - py - cv.h, cv.w, cv.h]})
    return page, height, entries


def main(out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    drawn = []
    for name, size, draw in sprites():
        w, h = (size, size) if isinstance(size, int) else size
        cv = Canvas(w, h)
        draw(cv)
        drawn.append((name, cv))
    width = 256
    page, height, entries = shelf_pack(drawn, width)
    write_png(out / "Battle.png", width, height, page)
    atlas = {"texture": "Battle.png", "pixelsPerUnit": PPU, "sprites": entries}
    (out / "Battle.spriteatlas").write_text(json.dumps(atlas, indent=1) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: battle_art.py OUT_FOLDER")
    main(sys.argv[1])

#!/usr/bin/env python3
"""Small pictures for the icons a player reads at a glance: a disc, a flame, a shield, a heart, a
boot... Each motif draws into a square of side `s` centred on (cx, cy), in one colour, so the same
motif serves as an icon's main picture and, smaller, as the corner mark that tells its variant.
Standard library only; the same pixels every run."""

import math


def clamp(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def shade(c, k):
    return (max(0, min(255, int(c[0] * k))), max(0, min(255, int(c[1] * k))), max(0, min(255, int(c[2] * k))),
            c[3] if len(c) > 3 else 255)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3)) + (255,)


class Pic:
    """An RGBA picture as rows of pixel tuples; every shape blends over what is there, with soft edges,
    and touches only the pixels its bounds cover."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def put(self, x, y, c, cover=1.0):
        a = c[3] * cover if len(c) > 3 else 255 * cover
        if a <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        row = self.px[y]
        dr, dg, db, da = row[x]
        k = a / 255.0
        if k >= 0.999 or da == 0:
            row[x] = (c[0], c[1], c[2], int(max(a, da) if da else a))
            return
        oa = a + da * (1 - k)
        row[x] = (int(c[0] * k + dr * (1 - k)), int(c[1] * k + dg * (1 - k)), int(c[2] * k + db * (1 - k)),
                  min(255, int(oa)))

    def _span(self, x0, y0, x1, y1):
        return (max(0, int(math.floor(x0)) - 1), max(0, int(math.floor(y0)) - 1), min(self.w, int(math.ceil(x1)) + 1),
                min(self.h, int(math.ceil(y1)) + 1))

    def shape(self, bounds, cover, c):
        """Fills where `cover(x, y)` (at a pixel's centre) is above zero, by that much."""
        x0, y0, x1, y1 = self._span(*bounds)
        for y in range(y0, y1):
            for x in range(x0, x1):
                k = cover(x + 0.5, y + 0.5)
                if k > 0:
                    self.put(x, y, c, min(1.0, k))

    def disc(self, cx, cy, r, c, inner=0.0):
        """A circle of radius r; with `inner`, the ring outside that radius only."""
        def cover(x, y):
            d = math.hypot(x - cx, y - cy)
            k = clamp(r - d + 0.5)
            return min(k, clamp(d - inner + 0.5)) if inner > 0 else k
        self.shape((cx - r, cy - r, cx + r, cy + r), cover, c)

    def ellipse(self, cx, cy, rx, ry, c):
        def cover(x, y):
            d = math.hypot((x - cx) / rx, (y - cy) / ry)
            return clamp((1.0 - d) * min(rx, ry) + 0.5)
        self.shape((cx - rx, cy - ry, cx + rx, cy + ry), cover, c)

    def arc(self, cx, cy, r, width, a0, a1, c):
        """A band `width` wide along the circle of radius r from angle a0 to a1 (radians, y down,
        clockwise from the +x axis), with round ends."""
        span = (a1 - a0) % (2 * math.pi) or 2 * math.pi
        half = width / 2.0

        def cover(x, y):
            d = math.hypot(x - cx, y - cy)
            t = (math.atan2(y - cy, x - cx) - a0) % (2 * math.pi)
            if t <= span:
                return clamp(half - abs(d - r) + 0.5)
            best = 1e9
            for a in (a0, a0 + span):
                best = min(best, math.hypot(x - cx - r * math.cos(a), y - cy - r * math.sin(a)))
            return clamp(half - best + 0.5)
        self.shape((cx - r - half, cy - r - half, cx + r + half, cy + r + half), cover, c)

    def line(self, x0, y0, x1, y1, width, c):
        """A stroke with round ends."""
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy or 1e-9
        half = width / 2.0

        def cover(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
            return clamp(half - math.hypot(x - x0 - t * dx, y - y0 - t * dy) + 0.5)
        self.shape((min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half), cover, c)

    def path(self, pts, width, c):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], width, c)

    def poly(self, pts, c):
        """A filled polygon (even-odd), four samples a pixel for its edges."""
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        n = len(pts)
        x0, y0, x1, y1 = self._span(min(xs), min(ys), max(xs), max(ys))
        for y in range(y0, y1):
            rows = []
            for sy in (0.25, 0.75):
                yc = y + sy
                cross = []
                for i in range(n):
                    (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
                    if (ay <= yc < by) or (by <= yc < ay):
                        cross.append(ax + (yc - ay) * (bx - ax) / (by - ay))
                cross.sort()
                rows.append(cross)
            for x in range(x0, x1):
                hits = 0
                for cross in rows:
                    for sx in (0.25, 0.75):
                        xc = x + sx
                        inside = False
                        for v in cross:
                            if v > xc:
                                break
                            inside = not inside
                        hits += inside
                if hits:
                    self.put(x, y, c, hits / 4.0)

    def rrect(self, x0, y0, x1, y1, r, c):
        """A rectangle with round corners of radius r."""
        def cover(x, y):
            qx = max(x0 + r - x, 0.0, x - (x1 - r))
            qy = max(y0 + r - y, 0.0, y - (y1 - r))
            if x < x0 - 1 or x > x1 + 1 or y < y0 - 1 or y > y1 + 1:
                return 0.0
            if qx > 0 and qy > 0:
                return clamp(r - math.hypot(qx, qy) + 0.5)
            return clamp(min(x - x0, x1 - x, y - y0, y1 - y) + 0.5)
        self.shape((x0, y0, x1, y1), cover, c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                p = other.px[y][x]
                if p[3]:
                    self.put(ox + x, oy + y, p)


def star_pts(cx, cy, outer, inner, n=5, turn=0.0):
    return [(cx + (outer if i % 2 == 0 else inner) * math.sin(math.pi * i / n + turn),
             cy - (outer if i % 2 == 0 else inner) * math.cos(math.pi * i / n + turn)) for i in range(2 * n)]


# The motifs. Each takes the picture, the square's centre and side, and the colour; `dark` is what a
# motif cuts its inner lines with (the ground it sits on).

def m_disc(p, cx, cy, s, c, dark):
    p.disc(cx, cy, s * 0.40, c)
    p.disc(cx, cy, s * 0.27, dark)
    p.disc(cx, cy, s * 0.21, c)
    p.disc(cx, cy, s * 0.07, dark)


def m_boot(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx - 2.2 * u, cy - 4 * u), (cx + 0.8 * u, cy - 4 * u), (cx + 0.8 * u, cy + 0.5 * u),
            (cx + 4.2 * u, cy + 1.6 * u), (cx + 4.2 * u, cy + 3.6 * u), (cx - 2.6 * u, cy + 3.6 * u)], c)
    p.line(cx - 2.6 * u, cy + 2.7 * u, cx + 4.2 * u, cy + 2.7 * u, 0.5 * u, dark)
    for k in range(3):
        p.line(cx - 4.6 * u, cy - 2.6 * u + k * 1.6 * u, cx - 3.0 * u, cy - 2.6 * u + k * 1.6 * u, 0.7 * u, c)


def m_speed(p, cx, cy, s, c, dark):
    u = s / 10.0
    for dx in (-2.2, 1.0):
        p.path([(cx + (dx - 1.4) * u, cy - 3.2 * u), (cx + (dx + 1.6) * u, cy), (cx + (dx - 1.4) * u, cy + 3.2 * u)],
               1.5 * u, c)


def flame_pts(cx, cy, u):
    pts = []
    # up the left side and its tongue, the tall middle tongue, the right tongue, round the bottom
    for x, y in ((-2.9, 1.4), (-3.0, -0.4), (-2.2, -2.6), (-1.4, -0.9), (-0.6, -3.2), (0.2, -4.8), (1.2, -2.2),
                 (1.8, -1.2), (2.6, -2.8), (3.1, -0.2), (2.9, 1.6)):
        pts.append((cx + x * u, cy + y * u))
    for k in range(9):
        a = k * math.pi / 8
        pts.append((cx + 2.9 * u * math.cos(a), cy + 1.6 * u + 2.6 * u * math.sin(a)))
    return pts


def m_flame(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly(flame_pts(cx, cy, u), c)
    p.poly(flame_pts(cx, cy + 2.2 * u, u * 0.45), dark)


def m_drop(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx, cy + 1.2 * u, 2.9 * u, c)
    p.poly([(cx - 2.8 * u, cy + 0.6 * u), (cx, cy - 4.4 * u), (cx + 2.8 * u, cy + 0.6 * u)], c)
    p.disc(cx - 1.1 * u, cy + 0.9 * u, 0.8 * u, dark)


def m_snowflake(p, cx, cy, s, c, dark):
    u = s / 10.0
    for k in range(3):
        a = math.pi / 2 + k * math.pi / 3
        dx, dy = math.cos(a) * 4.0 * u, math.sin(a) * 4.0 * u
        p.line(cx - dx, cy - dy, cx + dx, cy + dy, 0.9 * u, c)
        for sgn in (-1, 1):
            bx, by = cx + sgn * dx * 0.62, cy + sgn * dy * 0.62
            for t in (-0.6, 0.6):
                ang = a + (0 if sgn > 0 else math.pi) + t
                p.line(bx, by, bx + math.cos(ang) * 1.3 * u, by + math.sin(ang) * 1.3 * u, 0.7 * u, c)


def m_bubbles(p, cx, cy, s, c, dark):
    u = s / 10.0
    for bx, by, r in ((-1.4, 1.2, 2.4), (1.9, -1.5, 1.6), (2.2, 2.4, 1.1), (-1.6, -3.0, 0.9)):
        p.disc(cx + bx * u, cy + by * u, r * u, c)
        p.disc(cx + (bx - r * 0.35) * u, cy + (by - r * 0.35) * u, r * 0.3 * u, dark)


def m_shield(p, cx, cy, s, c, dark):
    u = s / 10.0
    pts = [(cx - 3.6 * u, cy - 3.6 * u), (cx, cy - 4.4 * u), (cx + 3.6 * u, cy - 3.6 * u), (cx + 3.4 * u, cy + 0.4 * u),
           (cx, cy + 4.4 * u), (cx - 3.4 * u, cy + 0.4 * u)]
    p.poly(pts, c)
    p.line(cx, cy - 3.0 * u, cx, cy + 2.8 * u, 0.7 * u, dark)
    p.line(cx - 2.4 * u, cy - 1.0 * u, cx + 2.4 * u, cy - 1.0 * u, 0.7 * u, dark)


def m_heart(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx - 1.8 * u, cy - 1.2 * u, 2.2 * u, c)
    p.disc(cx + 1.8 * u, cy - 1.2 * u, 2.2 * u, c)
    p.poly([(cx - 3.9 * u, cy - 0.6 * u), (cx + 3.9 * u, cy - 0.6 * u), (cx, cy + 3.8 * u)], c)


def m_heart_half(p, cx, cy, s, c, dark):
    m_heart(p, cx, cy, s, c, dark)
    u = s / 10.0
    p.path([(cx + 0.3 * u, cy - 2.4 * u), (cx - 0.8 * u, cy - 0.4 * u), (cx + 0.8 * u, cy + 0.8 * u),
            (cx - 0.2 * u, cy + 3.2 * u)], 0.8 * u, dark)


def m_sword(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx + 4.0 * u, cy - 4.0 * u), (cx + 3.2 * u, cy - 1.8 * u), (cx - 1.4 * u, cy + 2.8 * u),
            (cx - 2.8 * u, cy + 1.4 * u), (cx + 1.8 * u, cy - 3.2 * u)], c)
    p.line(cx - 3.4 * u, cy + 0.4 * u, cx - 0.4 * u, cy + 3.4 * u, 1.0 * u, c)
    p.line(cx - 2.0 * u, cy + 2.0 * u, cx - 3.8 * u, cy + 3.8 * u, 1.0 * u, c)


def m_swords2(p, cx, cy, s, c, dark):
    u = s / 10.0
    for sgn in (1, -1):
        p.line(cx - sgn * 3.6 * u, cy - 3.6 * u, cx + sgn * 2.2 * u, cy + 2.2 * u, 1.2 * u, c)
        p.line(cx + sgn * 0.8 * u, cy + 3.2 * u, cx + sgn * 3.2 * u, cy + 0.8 * u, 0.9 * u, c)
        p.line(cx + sgn * 2.4 * u, cy + 2.4 * u, cx + sgn * 3.8 * u, cy + 3.8 * u, 0.9 * u, c)


def m_bolt(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx + 0.8 * u, cy - 4.6 * u), (cx - 2.8 * u, cy + 0.6 * u), (cx - 0.2 * u, cy + 0.6 * u),
            (cx - 1.0 * u, cy + 4.6 * u), (cx + 2.8 * u, cy - 0.8 * u), (cx + 0.2 * u, cy - 0.8 * u)], c)


def m_swirl(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.ellipse(cx, cy, 3.8 * u, 1.5 * u, c)
    p.ellipse(cx, cy, 2.9 * u, 0.8 * u, dark)
    for k in range(3):
        a = k * 2 * math.pi / 3 - math.pi / 2
        p.poly(star_pts(cx + math.cos(a) * 3.0 * u, cy - 1.6 * u + math.sin(a) * 1.6 * u, 1.5 * u, 0.6 * u), c)


def m_target(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx, cy, 3.4 * u, c, inner=2.6 * u)
    p.disc(cx, cy, 1.2 * u, c)
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        p.line(cx + dx * 2.0 * u, cy + dy * 2.0 * u, cx + dx * 4.6 * u, cy + dy * 4.6 * u, 0.8 * u, c)


def m_wall(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 4.0 * u, cy - 3.4 * u, cx + 4.0 * u, cy + 3.4 * u, 0.6 * u, c)
    for k in (-1.1, 1.1):
        p.line(cx - 4.0 * u, cy + k * u, cx + 4.0 * u, cy + k * u, 0.5 * u, dark)
    for x, y0, y1 in ((0, -3.4, -1.1), (-2.0, -1.1, 1.1), (2.0, -1.1, 1.1), (0, 1.1, 3.4)):
        p.line(cx + x * u, cy + y0 * u, cx + x * u, cy + y1 * u, 0.5 * u, dark)


def m_bounce(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.line(cx - 4.2 * u, cy + 3.8 * u, cx + 4.2 * u, cy + 3.8 * u, 0.7 * u, c)
    p.path([(cx - 4.0 * u, cy - 3.0 * u), (cx - 1.2 * u, cy + 2.6 * u), (cx + 1.4 * u, cy - 1.8 * u)], 1.0 * u, c)
    p.disc(cx + 2.6 * u, cy - 3.0 * u, 1.4 * u, c)


def m_spread3(p, cx, cy, s, c, dark):
    u = s / 10.0
    for a in (-0.55, 0.0, 0.55):
        x = cx + math.sin(a) * 3.2 * u
        y = cy + 2.8 * u - math.cos(a) * 5.0 * u
        p.line(cx, cy + 3.8 * u, x, y + 1.0 * u, 0.5 * u, c)
        p.disc(x, y, 1.4 * u, c)
        p.disc(x, y, 0.5 * u, dark)


def m_burst(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly(star_pts(cx, cy, 4.6 * u, 2.2 * u, 8), c)
    p.disc(cx, cy, 1.4 * u, dark)


def m_crit(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly(star_pts(cx, cy, 4.6 * u, 1.6 * u, 4, math.pi / 4), c)
    p.poly(star_pts(cx, cy, 3.4 * u, 1.2 * u, 4), c)
    p.line(cx, cy - 1.6 * u, cx, cy + 0.3 * u, 0.8 * u, dark)
    p.disc(cx, cy + 1.3 * u, 0.45 * u, dark)


def m_eye(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx - 4.5 * u, cy), (cx - 2.0 * u, cy - 2.6 * u), (cx + 2.0 * u, cy - 2.6 * u), (cx + 4.5 * u, cy),
            (cx + 2.0 * u, cy + 2.6 * u), (cx - 2.0 * u, cy + 2.6 * u)], c)
    p.disc(cx, cy, 1.9 * u, dark)
    p.disc(cx, cy, 0.9 * u, c)


def m_mask(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 4.4 * u, cy - 2.2 * u, cx + 4.4 * u, cy + 1.6 * u, 1.6 * u, c)
    p.poly([(cx - 1.0 * u, cy + 1.0 * u), (cx, cy - 0.2 * u), (cx + 1.0 * u, cy + 1.0 * u),
            (cx + 0.6 * u, cy + 2.8 * u), (cx - 0.6 * u, cy + 2.8 * u)], c)
    for sgn in (-1, 1):
        p.ellipse(cx + sgn * 2.0 * u, cy - 0.4 * u, 1.2 * u, 0.7 * u, dark)


def m_ghost(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx, cy - 1.0 * u, 3.2 * u, c)
    p.rrect(cx - 3.2 * u, cy - 1.0 * u, cx + 3.2 * u, cy + 3.0 * u, 0.2 * u, c)
    for k in range(3):
        p.disc(cx - 2.13 * u + k * 2.13 * u, cy + 3.0 * u, 1.07 * u, c)
    for sgn in (-1, 1):
        p.disc(cx + sgn * 1.2 * u, cy - 1.2 * u, 0.7 * u, dark)


def m_portal(p, cx, cy, s, c, dark):
    u = s / 10.0
    for k in range(3):
        r = (1.4 + 1.3 * k) * u
        p.arc(cx, cy, r, 0.8 * u, k * 2.1, k * 2.1 + 4.4, c)


def m_blackhole(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.ellipse(cx, cy, 4.6 * u, 1.8 * u, c)
    p.ellipse(cx, cy, 3.3 * u, 1.0 * u, dark)
    p.disc(cx, cy, 2.0 * u, c)
    p.disc(cx, cy, 1.3 * u, dark)


def m_clock(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx, cy, 4.0 * u, c)
    p.disc(cx, cy, 3.1 * u, dark)
    p.line(cx, cy, cx, cy - 2.3 * u, 0.8 * u, c)
    p.line(cx, cy, cx + 1.7 * u, cy + 0.8 * u, 0.8 * u, c)


def m_hourglass(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.line(cx - 3.2 * u, cy - 4.0 * u, cx + 3.2 * u, cy - 4.0 * u, 0.9 * u, c)
    p.line(cx - 3.2 * u, cy + 4.0 * u, cx + 3.2 * u, cy + 4.0 * u, 0.9 * u, c)
    p.poly([(cx - 2.6 * u, cy - 3.6 * u), (cx + 2.6 * u, cy - 3.6 * u), (cx + 0.4 * u, cy),
            (cx + 2.6 * u, cy + 3.6 * u), (cx - 2.6 * u, cy + 3.6 * u), (cx - 0.4 * u, cy)], c)
    p.poly([(cx - 1.4 * u, cy - 2.6 * u), (cx + 1.4 * u, cy - 2.6 * u), (cx, cy - 0.6 * u)], dark)


def m_trap(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.arc(cx, cy + 0.6 * u, 3.6 * u, 0.9 * u, math.pi, 2 * math.pi, c)
    p.line(cx - 4.4 * u, cy + 3.0 * u, cx + 4.4 * u, cy + 3.0 * u, 1.0 * u, c)
    for k in range(5):
        x = cx - 2.8 * u + k * 1.4 * u
        p.poly([(x - 0.6 * u, cy + 2.6 * u), (x, cy + 0.4 * u), (x + 0.6 * u, cy + 2.6 * u)], c)
        p.poly([(x - 0.5 * u, cy - 2.2 * u), (x, cy - 0.2 * u), (x + 0.5 * u, cy - 2.2 * u)], c)


def m_amulet(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.arc(cx, cy - 1.0 * u, 3.4 * u, 0.6 * u, math.pi * 1.1, math.pi * 1.9, c)
    p.poly([(cx, cy - 2.2 * u), (cx + 2.6 * u, cy + 1.0 * u), (cx, cy + 4.4 * u), (cx - 2.6 * u, cy + 1.0 * u)], c)
    p.poly([(cx, cy - 0.4 * u), (cx + 1.2 * u, cy + 1.0 * u), (cx, cy + 2.6 * u), (cx - 1.2 * u, cy + 1.0 * u)], dark)


def m_totem(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 2.2 * u, cy - 4.4 * u, cx + 2.2 * u, cy + 4.4 * u, 0.6 * u, c)
    p.poly([(cx - 4.4 * u, cy - 2.0 * u), (cx - 2.2 * u, cy - 3.4 * u), (cx - 2.2 * u, cy - 0.6 * u)], c)
    p.poly([(cx + 4.4 * u, cy - 2.0 * u), (cx + 2.2 * u, cy - 3.4 * u), (cx + 2.2 * u, cy - 0.6 * u)], c)
    for sgn in (-1, 1):
        p.rrect(cx + sgn * 1.1 * u - 0.5 * u, cy - 3.0 * u, cx + sgn * 1.1 * u + 0.5 * u, cy - 2.0 * u, 0.2 * u, dark)
    p.line(cx - 1.2 * u, cy - 0.6 * u, cx + 1.2 * u, cy - 0.6 * u, 0.6 * u, dark)
    p.line(cx - 2.2 * u, cy + 1.6 * u, cx + 2.2 * u, cy + 1.6 * u, 0.6 * u, dark)


def m_snowcloud(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx - 1.6 * u, cy - 1.0 * u, 2.0 * u, c)
    p.disc(cx + 1.2 * u, cy - 1.8 * u, 2.4 * u, c)
    p.rrect(cx - 4.0 * u, cy - 1.2 * u, cx + 4.0 * u, cy + 1.0 * u, 1.0 * u, c)
    for k, (x, y) in enumerate(((-2.6, 2.6), (0, 3.6), (2.6, 2.6))):
        for a in (0, math.pi / 3, 2 * math.pi / 3):
            dx, dy = math.cos(a) * 0.8 * u, math.sin(a) * 0.8 * u
            p.line(cx + x * u - dx, cy + y * u - dy, cx + x * u + dx, cy + y * u + dy, 0.4 * u, c)


def m_slam(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx - 1.6 * u, cy - 4.4 * u), (cx + 1.6 * u, cy - 4.4 * u), (cx + 1.6 * u, cy - 1.2 * u),
            (cx + 3.0 * u, cy - 1.2 * u), (cx, cy + 1.8 * u), (cx - 3.0 * u, cy - 1.2 * u), (cx - 1.6 * u, cy - 1.2 * u)],
           c)
    p.line(cx - 4.4 * u, cy + 3.2 * u, cx + 4.4 * u, cy + 3.2 * u, 0.9 * u, c)
    p.path([(cx - 3.4 * u, cy + 2.0 * u), (cx - 2.2 * u, cy + 3.0 * u)], 0.5 * u, c)
    p.path([(cx + 3.4 * u, cy + 2.0 * u), (cx + 2.2 * u, cy + 3.0 * u)], 0.5 * u, c)


def m_hammer(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.line(cx - 3.2 * u, cy + 3.6 * u, cx + 1.0 * u, cy - 0.6 * u, 1.1 * u, c)
    p.poly([(cx - 0.4 * u, cy - 3.6 * u), (cx + 1.8 * u, cy - 5.0 * u), (cx + 4.8 * u, cy - 2.0 * u),
            (cx + 3.4 * u, cy + 0.2 * u)], c)


def m_twins(p, cx, cy, s, c, dark):
    u = s / 10.0
    for dx, k in ((-1.8, 0.65), (1.4, 1.0)):
        col = c if k == 1.0 else (c[0], c[1], c[2], 150)
        p.disc(cx + dx * u, cy - 2.2 * u, 1.5 * u, col)
        p.poly([(cx + (dx - 2.2) * u, cy + 4.0 * u), (cx + (dx - 1.6) * u, cy), (cx + (dx + 1.6) * u, cy),
                (cx + (dx + 2.2) * u, cy + 4.0 * u)], col)


def m_skull(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx, cy - 0.8 * u, 3.6 * u, c)
    p.rrect(cx - 2.2 * u, cy + 1.0 * u, cx + 2.2 * u, cy + 4.0 * u, 0.6 * u, c)
    for sgn in (-1, 1):
        p.disc(cx + sgn * 1.4 * u, cy - 0.6 * u, 1.05 * u, dark)
    p.poly([(cx - 0.5 * u, cy + 1.6 * u), (cx, cy + 0.6 * u), (cx + 0.5 * u, cy + 1.6 * u)], dark)
    for x in (-1.0, 0.0, 1.0):
        p.line(cx + x * u, cy + 2.7 * u, cx + x * u, cy + 4.0 * u, 0.35 * u, dark)


def m_fang(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.arc(cx, cy - 3.0 * u, 4.0 * u, 1.0 * u, 0.35, math.pi - 0.35, c)
    for sgn in (-1, 1):
        p.poly([(cx + sgn * 2.8 * u, cy - 0.6 * u), (cx + sgn * 0.6 * u, cy + 0.6 * u), (cx + sgn * 1.6 * u, cy + 4.4 * u)],
               c)


def m_fist(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 3.2 * u, cy - 2.4 * u, cx + 3.2 * u, cy + 2.4 * u, 1.2 * u, c)
    p.rrect(cx - 2.4 * u, cy + 1.6 * u, cx + 2.0 * u, cy + 4.6 * u, 0.6 * u, c)
    for k in range(1, 4):
        x = cx - 3.2 * u + k * 1.6 * u
        p.line(x, cy - 2.2 * u, x, cy - 0.4 * u, 0.45 * u, dark)
    p.line(cx - 3.0 * u, cy + 0.2 * u, cx + 0.8 * u, cy + 0.2 * u, 0.45 * u, dark)


def m_bomb(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx - 0.6 * u, cy + 0.8 * u, 3.4 * u, c)
    p.line(cx + 1.4 * u, cy - 1.6 * u, cx + 2.6 * u, cy - 3.0 * u, 1.0 * u, c)
    p.poly(star_pts(cx + 3.2 * u, cy - 3.6 * u, 1.4 * u, 0.5 * u), c)
    p.disc(cx - 1.8 * u, cy - 0.4 * u, 0.8 * u, dark)


def m_book(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx - 4.2 * u, cy - 3.0 * u), (cx, cy - 2.0 * u), (cx + 4.2 * u, cy - 3.0 * u), (cx + 4.2 * u, cy + 3.2 * u),
            (cx, cy + 4.0 * u), (cx - 4.2 * u, cy + 3.2 * u)], c)
    p.line(cx, cy - 2.0 * u, cx, cy + 4.0 * u, 0.5 * u, dark)
    for k in range(3):
        y = cy - 0.8 * u + k * 1.3 * u
        p.line(cx - 3.2 * u, y - 0.3 * u, cx - 1.0 * u, y, 0.35 * u, dark)
        p.line(cx + 1.0 * u, y, cx + 3.2 * u, y - 0.3 * u, 0.35 * u, dark)


def m_gear(p, cx, cy, s, c, dark):
    u = s / 10.0
    for k in range(8):
        a = k * math.pi / 4
        p.line(cx + math.cos(a) * 2.4 * u, cy + math.sin(a) * 2.4 * u, cx + math.cos(a) * 4.0 * u,
               cy + math.sin(a) * 4.0 * u, 1.3 * u, c)
    p.disc(cx, cy, 3.0 * u, c)
    p.disc(cx, cy, 1.2 * u, dark)


def m_pot(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx, cy + 1.0 * u, 3.4 * u, c)
    p.rrect(cx - 2.4 * u, cy - 3.0 * u, cx + 2.4 * u, cy - 1.6 * u, 0.5 * u, c)
    p.line(cx - 2.6 * u, cy - 0.8 * u, cx + 2.6 * u, cy - 0.8 * u, 0.4 * u, dark)
    for k in range(3):
        p.disc(cx - 1.4 * u + k * 1.4 * u, cy - 4.0 * u - (k % 2) * 0.6 * u, 0.6 * u, c)


def m_clover(p, cx, cy, s, c, dark):
    u = s / 10.0
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        p.disc(cx + (dx - dy) * 1.1 * u, cy + (dy + dx) * 1.1 * u - 0.6 * u, 1.6 * u, c)
    p.line(cx, cy - 0.6 * u, cx + 1.0 * u, cy + 4.4 * u, 0.7 * u, c)


def m_claws(p, cx, cy, s, c, dark):
    u = s / 10.0
    for k in (-1, 0, 1):
        p.poly([(cx + (k * 2.2 + 1.8) * u, cy - 4.4 * u), (cx + (k * 2.2 + 0.9) * u, cy - 4.2 * u),
                (cx + (k * 2.2 - 1.6) * u, cy + 4.2 * u), (cx + (k * 2.2 - 1.0) * u, cy + 1.0 * u)], c)


def m_pierce(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx, cy - 2.4 * u, 1.4 * u, c)
    p.rrect(cx - 1.6 * u, cy - 0.8 * u, cx + 1.6 * u, cy + 4.2 * u, 0.8 * u, c)
    p.line(cx - 4.6 * u, cy + 1.0 * u, cx + 3.4 * u, cy + 1.0 * u, 1.2 * u, dark)
    p.line(cx - 4.6 * u, cy + 1.0 * u, cx + 3.4 * u, cy + 1.0 * u, 0.6 * u, c)
    p.poly([(cx + 2.8 * u, cy - 0.6 * u), (cx + 4.8 * u, cy + 1.0 * u), (cx + 2.8 * u, cy + 2.6 * u)], c)


def m_curve(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.arc(cx + 0.6 * u, cy + 1.0 * u, 3.2 * u, 0.9 * u, math.pi * 0.75, math.pi * 1.95, c)
    p.poly([(cx + 3.0 * u, cy + 1.6 * u), (cx + 4.8 * u, cy - 0.6 * u), (cx + 2.0 * u, cy - 0.6 * u)], c)
    p.disc(cx - 1.8 * u, cy + 3.4 * u, 1.2 * u, c)


def arrow(p, x0, y0, x1, y1, w, head, c):
    a = math.atan2(y1 - y0, x1 - x0)
    p.line(x0, y0, x1 - math.cos(a) * head * 0.6, y1 - math.sin(a) * head * 0.6, w, c)
    p.poly([(x1, y1), (x1 - math.cos(a - 0.5) * head, y1 - math.sin(a - 0.5) * head),
            (x1 - math.cos(a + 0.5) * head, y1 - math.sin(a + 0.5) * head)], c)


def m_fanfwd(p, cx, cy, s, c, dark):
    u = s / 10.0
    for a in (-0.6, 0.0, 0.6):
        arrow(p, cx, cy + 3.6 * u, cx + math.sin(a) * 4.2 * u, cy + 3.6 * u - math.cos(a) * 7.6 * u, 0.7 * u, 2.0 * u, c)


def m_fanback(p, cx, cy, s, c, dark):
    u = s / 10.0
    arrow(p, cx, cy + 1.0 * u, cx, cy - 4.4 * u, 0.8 * u, 2.0 * u, c)
    for sgn in (-1, 1):
        arrow(p, cx, cy + 1.0 * u, cx + sgn * 3.0 * u, cy + 4.4 * u, 0.7 * u, 1.8 * u, c)


def m_cross4(p, cx, cy, s, c, dark):
    u = s / 10.0
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        arrow(p, cx, cy, cx + dx * 4.6 * u, cy + dy * 4.6 * u, 0.8 * u, 1.9 * u, c)
    p.disc(cx, cy, 1.2 * u, c)


def m_diag(p, cx, cy, s, c, dark):
    u = s / 10.0
    for dx, dy in ((1, -1), (1, 1), (-1, 1), (-1, -1)):
        arrow(p, cx, cy, cx + dx * 3.4 * u, cy + dy * 3.4 * u, 0.8 * u, 1.9 * u, c)
    p.disc(cx, cy, 1.2 * u, c)


def m_row3(p, cx, cy, s, c, dark):
    u = s / 10.0
    for k in (-1, 0, 1):
        p.disc(cx + k * 3.0 * u, cy - k * 0.0, 1.5 * u, c)
        p.disc(cx + k * 3.0 * u, cy, 0.5 * u, dark)
    arrow(p, cx - 4.4 * u, cy + 3.4 * u, cx + 4.6 * u, cy + 3.4 * u, 0.6 * u, 1.6 * u, c)


def m_marbles(p, cx, cy, s, c, dark):
    u = s / 10.0
    for x, y, r in ((-2.2, -2.0, 1.6), (2.0, -2.6, 1.3), (0.0, 1.0, 1.8), (-3.0, 2.6, 1.1), (2.8, 2.4, 1.4)):
        p.disc(cx + x * u, cy + y * u, r * u, c)
        p.disc(cx + (x - r * 0.35) * u, cy + (y - r * 0.35) * u, r * 0.3 * u, dark)


def m_parry(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.line(cx - 3.8 * u, cy + 3.8 * u, cx + 2.6 * u, cy - 2.6 * u, 1.1 * u, c)
    p.line(cx - 3.8 * u, cy + 1.6 * u, cx - 1.6 * u, cy + 3.8 * u, 0.9 * u, c)
    p.disc(cx + 2.0 * u, cy + 1.8 * u, 2.4 * u, c)
    p.disc(cx + 2.0 * u, cy + 1.8 * u, 1.2 * u, dark)
    p.poly(star_pts(cx + 0.8 * u, cy - 0.2 * u, 1.8 * u, 0.6 * u), c)


def m_stats(p, cx, cy, s, c, dark):
    u = s / 10.0
    for k, h in enumerate((3.0, 5.0, 7.4)):
        x = cx - 3.4 * u + k * 2.6 * u
        p.rrect(x - 0.9 * u, cy + 3.8 * u - h * u, x + 0.9 * u, cy + 3.8 * u, 0.3 * u, c)
    p.line(cx - 4.6 * u, cy + 4.2 * u, cx + 4.6 * u, cy + 4.2 * u, 0.5 * u, c)


def m_back(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx + 1.6 * u, cy - 2.6 * u, 1.4 * u, c)
    p.rrect(cx - 0.2 * u, cy - 1.0 * u, cx + 3.4 * u, cy + 4.2 * u, 0.8 * u, c)
    arrow(p, cx - 4.6 * u, cy + 1.0 * u, cx - 0.4 * u, cy + 1.0 * u, 0.8 * u, 2.0 * u, c)


def m_converge(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 4.4 * u, cy - 4.4 * u, cx + 4.4 * u, cy + 4.4 * u, 0.6 * u, c)
    p.rrect(cx - 3.6 * u, cy - 3.6 * u, cx + 3.6 * u, cy + 3.6 * u, 0.4 * u, dark)
    for dx, dy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        arrow(p, cx + dx * 3.2 * u, cy + dy * 3.2 * u, cx + dx * 0.8 * u, cy + dy * 0.8 * u, 0.6 * u, 1.6 * u, c)


def m_counter(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.arc(cx, cy, 3.2 * u, 0.9 * u, math.pi * 0.15, math.pi * 1.55, c)
    a = math.pi * 1.55
    x, y = cx + math.cos(a) * 3.2 * u, cy + math.sin(a) * 3.2 * u
    p.poly([(x + 2.0 * u, y + 0.2 * u), (x - 0.6 * u, y - 1.6 * u), (x - 0.2 * u, y + 1.6 * u)], c)
    p.poly(star_pts(cx, cy, 1.8 * u, 0.7 * u), c)


def m_bump(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx + 1.4 * u, cy - 2.4 * u, 1.5 * u, c)
    p.poly([(cx - 0.4 * u, cy - 0.6 * u), (cx + 3.4 * u, cy - 1.0 * u), (cx + 2.6 * u, cy + 4.2 * u),
            (cx - 1.0 * u, cy + 4.2 * u)], c)
    for k in range(3):
        p.line(cx - 4.6 * u, cy - 1.0 * u + k * 1.8 * u, cx - 2.0 * u, cy - 1.0 * u + k * 1.8 * u, 0.6 * u, c)


def m_aura(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx, cy, 4.6 * u, c, inner=3.9 * u)
    m_heart(p, cx, cy + 0.2 * u, s * 0.62, c, dark)


def m_orb(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx, cy, 3.6 * u, c)
    p.disc(cx, cy, 2.8 * u, dark)
    p.poly([(cx + 0.5 * u, cy - 2.6 * u), (cx - 1.6 * u, cy + 0.4 * u), (cx, cy + 0.4 * u), (cx - 0.5 * u, cy + 2.6 * u),
            (cx + 1.6 * u, cy - 0.4 * u), (cx, cy - 0.4 * u)], c)
    for a in (0.3, 1.9, 3.5, 5.1):
        p.disc(cx + math.cos(a) * 4.4 * u, cy + math.sin(a) * 4.4 * u, 0.5 * u, c)


def m_up(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx, cy - 4.4 * u), (cx + 4.0 * u, cy), (cx + 1.6 * u, cy), (cx + 1.6 * u, cy + 4.2 * u),
            (cx - 1.6 * u, cy + 4.2 * u), (cx - 1.6 * u, cy), (cx - 4.0 * u, cy)], c)


def m_down(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx, cy + 4.4 * u), (cx + 4.0 * u, cy), (cx + 1.6 * u, cy), (cx + 1.6 * u, cy - 4.2 * u),
            (cx - 1.6 * u, cy - 4.2 * u), (cx - 1.6 * u, cy), (cx - 4.0 * u, cy)], c)


def m_plus(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 1.4 * u, cy - 4.2 * u, cx + 1.4 * u, cy + 4.2 * u, 0.4 * u, c)
    p.rrect(cx - 4.2 * u, cy - 1.4 * u, cx + 4.2 * u, cy + 1.4 * u, 0.4 * u, c)


def m_star(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly(star_pts(cx, cy + 0.4 * u, 4.8 * u, 2.0 * u), c)


def m_flag(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.line(cx - 3.0 * u, cy - 4.4 * u, cx - 3.0 * u, cy + 4.4 * u, 0.9 * u, c)
    p.poly([(cx - 2.6 * u, cy - 4.2 * u), (cx + 4.0 * u, cy - 2.4 * u), (cx - 2.6 * u, cy - 0.2 * u)], c)


def m_count(p, cx, cy, s, c, dark):
    u = s / 10.0
    for k in (-1, 0, 1):
        p.disc(cx + k * 3.0 * u, cy + abs(k) * 0.0, 1.35 * u, c)
    p.rrect(cx - 4.4 * u, cy + 2.6 * u, cx + 4.4 * u, cy + 3.6 * u, 0.4 * u, c)
    p.rrect(cx - 4.4 * u, cy - 3.6 * u, cx + 4.4 * u, cy - 2.6 * u, 0.4 * u, c)


def m_coin(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx, cy, 4.2 * u, c)
    p.disc(cx, cy, 3.3 * u, shade(c, 0.8))
    p.disc(cx - 0.9 * u, cy - 1.0 * u, 1.6 * u, (255, 255, 255, 40))
    p.poly(star_pts(cx, cy + 0.2 * u, 2.4 * u, 1.0 * u), c)


def m_coins(p, cx, cy, s, c, dark):
    u = s / 10.0
    for k, (x, y) in enumerate(((-2.0, 2.6), (2.0, 2.6), (0.0, 1.4))):
        for h in range(3 - (k == 2)):
            p.ellipse(cx + x * u, cy + (y - h * 1.1) * u, 2.4 * u, 1.1 * u, shade(c, 0.7))
            p.ellipse(cx + x * u, cy + (y - h * 1.1 - 0.3) * u, 2.4 * u, 1.0 * u, c)
    p.ellipse(cx, cy - 1.3 * u, 1.2 * u, 0.45 * u, shade(c, 0.75))


def m_gem(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx - 4.2 * u, cy - 1.4 * u), (cx - 2.4 * u, cy - 3.6 * u), (cx + 2.4 * u, cy - 3.6 * u),
            (cx + 4.2 * u, cy - 1.4 * u), (cx, cy + 4.2 * u)], c)
    p.poly([(cx - 4.2 * u, cy - 1.4 * u), (cx + 4.2 * u, cy - 1.4 * u), (cx, cy + 4.2 * u)], shade(c, 0.8))
    p.poly([(cx - 1.6 * u, cy - 1.4 * u), (cx + 1.6 * u, cy - 1.4 * u), (cx, cy + 4.2 * u)], shade(c, 1.25))


def m_chest(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 4.4 * u, cy - 3.2 * u, cx + 4.4 * u, cy + 0.2 * u, 1.4 * u, shade(c, 1.1))
    p.rrect(cx - 4.4 * u, cy - 0.4 * u, cx + 4.4 * u, cy + 3.8 * u, 0.4 * u, c)
    p.line(cx - 4.4 * u, cy - 0.1 * u, cx + 4.4 * u, cy - 0.1 * u, 0.6 * u, dark)
    p.rrect(cx - 0.9 * u, cy - 1.2 * u, cx + 0.9 * u, cy + 1.2 * u, 0.3 * u, (250, 220, 90, 255))


def m_card(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 3.6 * u, cy - 3.4 * u, cx + 1.6 * u, cy + 4.0 * u, 0.7 * u, shade(c, 0.7))
    p.rrect(cx - 1.6 * u, cy - 4.4 * u, cx + 3.6 * u, cy + 3.0 * u, 0.7 * u, c)
    p.poly(star_pts(cx + 1.0 * u, cy - 0.7 * u, 1.9 * u, 0.8 * u), dark)


def m_piece(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 3.6 * u, cy - 2.4 * u, cx + 2.4 * u, cy + 3.6 * u, 0.5 * u, c)
    p.disc(cx - 0.6 * u, cy - 3.0 * u, 1.4 * u, c)
    p.disc(cx + 3.0 * u, cy + 0.6 * u, 1.4 * u, c)
    p.disc(cx - 0.6 * u, cy + 3.6 * u, 1.2 * u, dark)


def m_hat(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.ellipse(cx, cy + 2.6 * u, 4.6 * u, 1.4 * u, c)
    p.poly([(cx - 2.6 * u, cy + 2.4 * u), (cx - 1.8 * u, cy - 3.6 * u), (cx + 1.8 * u, cy - 3.6 * u),
            (cx + 2.6 * u, cy + 2.4 * u)], c)
    p.line(cx - 2.4 * u, cy + 0.8 * u, cx + 2.4 * u, cy + 0.8 * u, 0.8 * u, dark)


def m_medal(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx - 3.0 * u, cy - 4.6 * u), (cx - 1.0 * u, cy - 4.6 * u), (cx + 0.8 * u, cy - 0.6 * u),
            (cx - 0.8 * u, cy - 0.2 * u)], c)
    p.poly([(cx + 3.0 * u, cy - 4.6 * u), (cx + 1.0 * u, cy - 4.6 * u), (cx - 0.8 * u, cy - 0.6 * u),
            (cx + 0.8 * u, cy - 0.2 * u)], shade(c, 0.8))
    p.disc(cx, cy + 1.6 * u, 3.0 * u, c)
    p.poly(star_pts(cx, cy + 1.7 * u, 1.9 * u, 0.8 * u), dark)


def m_lantern(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.arc(cx, cy - 3.6 * u, 1.2 * u, 0.5 * u, math.pi, 2 * math.pi, c)
    p.rrect(cx - 2.6 * u, cy - 3.4 * u, cx + 2.6 * u, cy - 2.4 * u, 0.3 * u, c)
    p.rrect(cx - 3.0 * u, cy - 2.4 * u, cx + 3.0 * u, cy + 3.4 * u, 1.4 * u, c)
    p.rrect(cx - 2.6 * u, cy + 3.4 * u, cx + 2.6 * u, cy + 4.4 * u, 0.3 * u, c)
    p.ellipse(cx, cy + 0.5 * u, 1.8 * u, 2.2 * u, dark)
    m_flame(p, cx, cy + 0.5 * u, s * 0.36, c, dark)


def m_scroll(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 3.2 * u, cy - 3.6 * u, cx + 3.2 * u, cy + 3.6 * u, 0.4 * u, c)
    for y in (-3.6, 3.6):
        p.rrect(cx - 4.2 * u, cy + (y - 0.9) * u, cx + 4.2 * u, cy + (y + 0.9) * u, 0.9 * u, shade(c, 0.8))
    for k in range(3):
        p.line(cx - 2.0 * u, cy - 1.4 * u + k * 1.4 * u, cx + 2.0 * u, cy - 1.4 * u + k * 1.4 * u, 0.4 * u, dark)


def m_calendar(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 4.0 * u, cy - 3.2 * u, cx + 4.0 * u, cy + 4.2 * u, 0.8 * u, c)
    p.rrect(cx - 3.2 * u, cy - 1.2 * u, cx + 3.2 * u, cy + 3.4 * u, 0.3 * u, dark)
    for sgn in (-1, 1):
        p.line(cx + sgn * 2.0 * u, cy - 4.4 * u, cx + sgn * 2.0 * u, cy - 2.4 * u, 0.7 * u, c)
    for k in range(6):
        p.rrect(cx - 2.6 * u + (k % 3) * 2.0 * u, cy - 0.6 * u + (k // 3) * 2.0 * u, cx - 1.4 * u + (k % 3) * 2.0 * u,
                cy + 0.6 * u + (k // 3) * 2.0 * u, 0.2 * u, c)


def m_slot(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 4.2 * u, cy - 4.2 * u, cx + 4.2 * u, cy + 4.2 * u, 1.0 * u, c)
    p.rrect(cx - 3.2 * u, cy - 3.2 * u, cx + 3.2 * u, cy + 3.2 * u, 0.6 * u, dark)
    m_up(p, cx, cy, s * 0.5, c, dark)


def m_gamepad(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 4.4 * u, cy - 2.4 * u, cx + 4.4 * u, cy + 2.4 * u, 2.0 * u, c)
    p.disc(cx - 3.0 * u, cy + 2.0 * u, 1.6 * u, c)
    p.disc(cx + 3.0 * u, cy + 2.0 * u, 1.6 * u, c)
    p.rrect(cx - 3.2 * u, cy - 0.35 * u, cx - 1.0 * u, cy + 0.35 * u, 0.1 * u, dark)
    p.rrect(cx - 2.45 * u, cy - 1.1 * u, cx - 1.75 * u, cy + 1.1 * u, 0.1 * u, dark)
    p.disc(cx + 1.6 * u, cy + 0.5 * u, 0.55 * u, dark)
    p.disc(cx + 2.8 * u, cy - 0.6 * u, 0.55 * u, dark)


def m_ore(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx - 4.4 * u, cy + 3.4 * u), (cx - 3.0 * u, cy - 1.0 * u), (cx - 0.6 * u, cy - 3.4 * u),
            (cx + 2.6 * u, cy - 2.6 * u), (cx + 4.4 * u, cy + 0.6 * u), (cx + 3.4 * u, cy + 3.4 * u)], c)
    for x, y in ((-1.6, 0.0), (1.4, -0.8), (0.6, 2.0)):
        p.poly([(cx + (x - 0.8) * u, cy + y * u), (cx + x * u, cy + (y - 1.0) * u), (cx + (x + 0.8) * u, cy + y * u),
                (cx + x * u, cy + (y + 1.0) * u)], (120, 220, 255, 255))


def m_bag(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.disc(cx, cy + 1.2 * u, 3.6 * u, c)
    p.poly([(cx - 1.6 * u, cy - 2.2 * u), (cx + 1.6 * u, cy - 2.2 * u), (cx + 2.8 * u, cy - 4.2 * u),
            (cx - 2.8 * u, cy - 4.2 * u)], c)
    p.line(cx - 1.8 * u, cy - 2.0 * u, cx + 1.8 * u, cy - 2.0 * u, 0.6 * u, dark)
    p.poly(star_pts(cx, cy + 1.4 * u, 1.8 * u, 0.8 * u), dark)


def m_frame(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 4.0 * u, cy - 4.2 * u, cx + 4.0 * u, cy + 4.2 * u, 1.0 * u, c)
    p.rrect(cx - 3.0 * u, cy - 3.2 * u, cx + 3.0 * u, cy + 3.2 * u, 0.6 * u, dark)
    p.disc(cx, cy - 0.8 * u, 1.4 * u, c)
    p.ellipse(cx, cy + 2.8 * u, 2.4 * u, 1.6 * u, c)


def m_shard(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx - 0.6 * u, cy - 4.6 * u), (cx + 3.4 * u, cy - 1.0 * u), (cx + 1.4 * u, cy + 4.4 * u),
            (cx - 3.4 * u, cy + 2.0 * u), (cx - 2.6 * u, cy - 1.8 * u)], c)
    p.poly([(cx - 0.6 * u, cy - 4.6 * u), (cx + 3.4 * u, cy - 1.0 * u), (cx, cy + 0.2 * u)], shade(c, 1.25))
    p.poly([(cx - 3.4 * u, cy + 2.0 * u), (cx, cy + 0.2 * u), (cx + 1.4 * u, cy + 4.4 * u)], shade(c, 0.75))


def m_flag2(p, cx, cy, s, c, dark):
    m_flag(p, cx, cy, s, c, dark)


def m_mountain(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx - 4.6 * u, cy + 3.6 * u), (cx - 1.2 * u, cy - 2.6 * u), (cx + 0.6 * u, cy + 0.4 * u),
            (cx + 2.2 * u, cy - 1.4 * u), (cx + 4.6 * u, cy + 3.6 * u)], c)
    p.poly([(cx - 2.2 * u, cy - 0.8 * u), (cx - 1.2 * u, cy - 2.6 * u), (cx - 0.2 * u, cy - 0.8 * u)], dark)


def m_tower(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 2.4 * u, cy - 2.4 * u, cx + 2.4 * u, cy + 4.4 * u, 0.3 * u, c)
    for k in (-1, 0, 1):
        p.rrect(cx + (k * 1.8 - 0.6) * u, cy - 4.0 * u, cx + (k * 1.8 + 0.6) * u, cy - 2.2 * u, 0.2 * u, c)
    p.rrect(cx - 0.8 * u, cy + 1.6 * u, cx + 0.8 * u, cy + 4.4 * u, 0.8 * u, dark)
    p.rrect(cx - 0.5 * u, cy - 1.0 * u, cx + 0.5 * u, cy + 0.4 * u, 0.3 * u, dark)


def m_slime(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.ellipse(cx, cy + 1.2 * u, 4.4 * u, 3.2 * u, c)
    p.rrect(cx - 4.4 * u, cy + 1.2 * u, cx + 4.4 * u, cy + 4.0 * u, 1.0 * u, c)
    for sgn in (-1, 1):
        p.disc(cx + sgn * 1.6 * u, cy + 0.6 * u, 0.9 * u, dark)
    p.arc(cx, cy + 1.8 * u, 1.2 * u, 0.4 * u, 0.3, math.pi - 0.3, dark)


def m_crown(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.poly([(cx - 4.4 * u, cy + 3.0 * u), (cx - 4.4 * u, cy - 2.6 * u), (cx - 2.2 * u, cy + 0.2 * u), (cx, cy - 4.0 * u),
            (cx + 2.2 * u, cy + 0.2 * u), (cx + 4.4 * u, cy - 2.6 * u), (cx + 4.4 * u, cy + 3.0 * u)], c)
    p.disc(cx, cy + 1.4 * u, 0.8 * u, dark)


def m_ticket(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 4.6 * u, cy - 2.8 * u, cx + 4.6 * u, cy + 2.8 * u, 0.6 * u, c)
    for sgn in (-1, 1):
        p.disc(cx + sgn * 4.6 * u, cy, 1.1 * u, dark)
    for k in range(4):
        p.disc(cx + 1.6 * u, cy - 2.1 * u + k * 1.4 * u, 0.3 * u, dark)
    p.poly(star_pts(cx - 1.2 * u, cy, 1.8 * u, 0.75 * u), dark)


def m_gift(p, cx, cy, s, c, dark):
    u = s / 10.0
    p.rrect(cx - 3.8 * u, cy - 1.2 * u, cx + 3.8 * u, cy + 4.2 * u, 0.5 * u, c)
    p.rrect(cx - 4.4 * u, cy - 2.8 * u, cx + 4.4 * u, cy - 0.8 * u, 0.4 * u, shade(c, 1.15))
    p.rrect(cx - 0.8 * u, cy - 2.8 * u, cx + 0.8 * u, cy + 4.2 * u, 0.2 * u, dark)
    for sgn in (-1, 1):
        p.ellipse(cx + sgn * 1.6 * u, cy - 3.8 * u, 1.6 * u, 0.9 * u, c)
        p.ellipse(cx + sgn * 1.6 * u, cy - 3.8 * u, 0.7 * u, 0.35 * u, dark)


def m_letter(p, cx, cy, s, c, dark):
    """A numeral-free rank mark: a chevron."""
    u = s / 10.0
    p.path([(cx - 3.6 * u, cy + 1.6 * u), (cx, cy - 2.0 * u), (cx + 3.6 * u, cy + 1.6 * u)], 1.6 * u, c)


MOTIFS = {name[2:]: fn for name, fn in globals().items() if name.startswith("m_") and callable(fn)}


def badge(p, cx, cy, r, motif, ground, colour):
    """A small round mark in a corner: the motif on a dark disc ringed in the icon's colour."""
    p.disc(cx, cy, r + 1.2, colour)
    p.disc(cx, cy, r, ground)
    MOTIFS[motif](p, cx, cy, r * 1.7, (255, 255, 255, 255), ground)


def icon(size, motif, ground, mark=None, round_=True, glyph=(255, 255, 255, 255)):
    """An icon: a ground of colour `ground` (a disc, or a rounded square), the motif large on it with a
    soft shadow, and `mark` as a corner badge."""
    p = Pic(size, size)
    s = float(size)
    hi = shade(ground, 1.35)
    lo = shade(ground, 0.55)
    if round_:
        p.disc(s / 2, s / 2, s / 2 - 0.5, lo)
        p.disc(s / 2, s / 2, s / 2 - s * 0.06, ground)
        p.disc(s / 2 - s * 0.1, s / 2 - s * 0.12, s * 0.26, (hi[0], hi[1], hi[2], 70))
    else:
        p.rrect(0.5, 0.5, s - 0.5, s - 0.5, s * 0.16, lo)
        p.rrect(s * 0.06, s * 0.06, s - s * 0.06, s - s * 0.06, s * 0.12, ground)
        p.disc(s / 2 - s * 0.1, s / 2 - s * 0.12, s * 0.3, (hi[0], hi[1], hi[2], 60))
    big = s * 0.62 if mark else s * 0.7
    mx = s / 2 - (s * 0.05 if mark else 0)
    my = s / 2 - (s * 0.04 if mark else 0)
    MOTIFS[motif](p, mx + s * 0.025, my + s * 0.035, big, (lo[0] // 2, lo[1] // 2, lo[2] // 2, 120), ground)
    MOTIFS[motif](p, mx, my, big, glyph, ground)
    if mark:
        r = s * 0.17
        badge(p, s - r - s * 0.07, s - r - s * 0.07, r, mark, lo, glyph)
    return p

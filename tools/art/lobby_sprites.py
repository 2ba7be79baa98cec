#!/usr/bin/env python3
"""The lobby windows' sample sprites beyond the heroes and the treasure tabs: the hall's chapter mark
and mode marks, chapter and challenge pictures, league badges and numerals, tab faces, shop and
lotto pictures, growth-fund marks, quality banners, chests and frames. `sprites()` lists each as
(name, picture, slice border or None). Standard library only; the same pixels every run."""

import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from pictograms import MOTIFS, Pic, icon, mix, shade, star_pts  # noqa: E402
from table_icons import draw as table_icon  # noqa: E402

WHITE = (255, 255, 255, 255)
# The quality tiers' colours, as the battle atlas draws the "quality" frames.
TIERS = [(150, 150, 150), (90, 180, 90), (70, 140, 230), (170, 90, 220), (240, 170, 40), (230, 70, 60),
         (240, 230, 120)]


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def gradient(p, top, bottom, y0=0, y1=None):
    y1 = p.h if y1 is None else y1
    for y in range(y0, y1):
        c = mix(top, bottom, (y - y0) / max(1, y1 - y0 - 1))
        p.px[y] = [c] * p.w


def rounded_mask(p, r):
    """Clears the corners outside a radius r, softly."""
    for y in range(p.h):
        for x in range(p.w):
            qx = max(r - x - 0.5, 0.0, x + 0.5 - (p.w - r))
            qy = max(r - y - 0.5, 0.0, y + 0.5 - (p.h - r))
            if qx > 0 and qy > 0:
                k = max(0.0, min(1.0, r - math.hypot(qx, qy) + 0.5))
                c = p.px[y][x]
                p.px[y][x] = (c[0], c[1], c[2], int(c[3] * k))


def framed(p, edge, width=4, r=14):
    """A rim `width` pixels wide round a picture with round corners."""
    rounded_mask(p, r)
    for y in range(p.h):
        for x in range(p.w):
            qx = max(r - x - 0.5, 0.0, x + 0.5 - (p.w - r))
            qy = max(r - y - 0.5, 0.0, y + 0.5 - (p.h - r))
            d = r - math.hypot(qx, qy) if qx > 0 and qy > 0 else min(x + 0.5, y + 0.5, p.w - x - 0.5, p.h - y - 0.5)
            if 0 < d <= width and p.px[y][x][3]:
                p.px[y][x] = rgba(edge, p.px[y][x][3])


def panel(w, h, fill, edge, r=12, width=3, top=None):
    """A sliced ground: a rounded plate with a rim, optionally a lighter band along its top."""
    p = Pic(w, h)
    p.rrect(0.5, 0.5, w - 0.5, h - 0.5, r, rgba(edge))
    p.rrect(width, width, w - width, h - width, max(1, r - width), rgba(fill))
    if top:
        p.rrect(width, width, w - width, min(h - width, width + h * 0.35), max(1, r - width), rgba(top))
    return p


def pill(w, h, fill, edge, motif, glyph=WHITE):
    p = Pic(w, h)
    p.rrect(0.5, 0.5, w - 0.5, h - 0.5, h / 2 - 0.5, rgba(edge))
    p.rrect(3, 3, w - 3, h - 3, h / 2 - 3, rgba(fill))
    p.rrect(6, 5, w - 6, h * 0.45, h / 4, rgba(shade(fill, 1.25), 110))
    MOTIFS[motif](p, w / 2, h / 2, h * 0.82, glyph, rgba(fill))
    return p


# Scenes: a sky, hills and the chapter's landmark.

def scene(w, h, sky, ground, landmark, tint=(255, 255, 255)):
    p = Pic(w, h)
    gradient(p, sky[0], sky[1])
    horizon = int(h * 0.62)
    for k, (amp, phase, col) in enumerate(((0.10, 0.3, shade(ground, 0.75)), (0.06, 1.7, ground))):
        base = horizon + k * h * 0.06
        for x in range(w):
            top = base - amp * h * (1 + math.sin(x / w * 6.3 * (1 + k * 0.5) + phase)) / 2
            for y in range(max(0, int(top)), h):
                p.px[y][x] = rgba(mix(col, shade(col, 0.7), (y - top) / max(1.0, h - top)))
    landmark(p, w, h, tint)
    return p


def lm_slime(p, w, h, tint):
    s = min(w, h)
    cx, cy = w * 0.5, h * 0.66
    p.ellipse(cx, cy + s * 0.2, s * 0.30, s * 0.05, (0, 0, 0, 70))
    MOTIFS["slime"](p, cx, cy, s * 0.62, (110, 200, 90, 255), (30, 50, 30, 255))


def lm_king(p, w, h, tint):
    s = min(w, h)
    cx, cy = w * 0.5, h * 0.64
    p.ellipse(cx, cy + s * 0.24, s * 0.34, s * 0.05, (0, 0, 0, 70))
    MOTIFS["slime"](p, cx, cy, s * 0.72, (150, 90, 200, 255), (40, 20, 60, 255))
    MOTIFS["crown"](p, cx, cy - s * 0.28, s * 0.3, (250, 204, 60, 255), (150, 90, 200, 255))


def lm_flag(p, w, h, tint):
    s = min(w, h)
    MOTIFS["flag"](p, w * 0.5, h * 0.5, s * 0.62, (250, 240, 220, 255), (0, 0, 0, 0))
    p.poly([(w * 0.5 - s * 0.16, h * 0.5 - s * 0.26), (w * 0.5 + s * 0.25, h * 0.5 - s * 0.15),
            (w * 0.5 - s * 0.16, h * 0.5 - s * 0.02)], (230, 80, 60, 255))


def lm_tower(colour):
    def draw(p, w, h, tint):
        s = min(w, h)
        MOTIFS["tower"](p, w * 0.5, h * 0.5, s * 0.8, rgba(colour), (40, 40, 60, 255))
    return draw


def lm_mountain(colour):
    def draw(p, w, h, tint):
        s = min(w, h)
        MOTIFS["mountain"](p, w * 0.5, h * 0.46, s * 0.9, rgba(colour), (245, 245, 255, 255))
    return draw


def lm_motif(motif, colour):
    def draw(p, w, h, tint):
        s = min(w, h)
        MOTIFS[motif](p, w * 0.5, h * 0.5, s * 0.6, rgba(colour), (40, 40, 60, 255))
    return draw


def framed_scene(w, h, sky, ground, landmark, edge, r=14):
    p = scene(w, h, sky, ground, landmark)
    framed(p, edge, max(3, w // 40), r)
    return p


GRASS = (84, 150, 70)
DUSK = ((70, 80, 150), (230, 150, 110))
DAY = ((90, 150, 220), (190, 225, 245))
NIGHT = ((24, 30, 64), (80, 70, 130))
CAVE = ((40, 36, 44), (96, 84, 84))
ROCK = (110, 100, 96)


def chest(size, wood, band, opened=False, mark=None):
    """A chest closed or open; `mark`: a motif shown on the lid (a star for the star chests)."""
    p = Pic(size, size)
    u = size / 88.0
    if opened:
        p.disc(44 * u, 40 * u, 30 * u, (255, 240, 160, 150))
        p.poly([(14 * u, 36 * u), (74 * u, 36 * u), (68 * u, 6 * u), (20 * u, 6 * u)], rgba(band))
        p.poly([(18 * u, 32 * u), (70 * u, 32 * u), (64 * u, 10 * u), (24 * u, 10 * u)], rgba(wood))
    else:
        p.rrect(10 * u, 20 * u, 78 * u, 48 * u, 10 * u, rgba(band))
        p.rrect(13 * u, 23 * u, 75 * u, 46 * u, 8 * u, rgba(wood))
    p.rrect(10 * u, 42 * u, 78 * u, 80 * u, 4 * u, rgba(band))
    p.rrect(13 * u, 45 * u, 75 * u, 77 * u, 3 * u, rgba(wood))
    p.rrect(40 * u, 42 * u, 48 * u, 80 * u, 1, rgba(band))
    if not opened:
        p.rrect(37 * u, 38 * u, 51 * u, 54 * u, 3 * u, (250, 220, 90, 255))
        if mark:
            MOTIFS[mark](p, 44 * u, 31 * u, 16 * u, (255, 240, 140, 255), rgba(wood))
    return p


def badge_league(size, metal, wing, gem):
    """A league badge: a shield of the league's metal with wings and a gem."""
    p = Pic(size, size)
    s = float(size)
    u = s / 10.0
    for sgn in (-1, 1):
        for k in range(3):
            p.poly([(s / 2 + sgn * 2.4 * u, (3.6 + k * 1.5) * u), (s / 2 + sgn * (4.9 - k * 0.4) * u, (2.6 + k * 1.7) * u),
                    (s / 2 + sgn * (4.2 - k * 0.5) * u, (4.0 + k * 1.7) * u), (s / 2 + sgn * 2.4 * u, (5.0 + k * 1.5) * u)],
                   rgba(shade(wing, 1.0 - k * 0.12)))
    MOTIFS["shield"](p, s / 2, s / 2 + 0.3 * u, s * 0.8, rgba(shade(metal, 0.6)), (0, 0, 0, 0))
    MOTIFS["shield"](p, s / 2, s / 2 + 0.1 * u, s * 0.7, rgba(metal), rgba(metal))
    p.poly([(s / 2 - 2.6 * u, 1.8 * u), (s / 2, 0.8 * u), (s / 2 + 2.6 * u, 1.8 * u), (s / 2, 5.4 * u)],
           rgba(shade(metal, 1.25), 90))
    p.poly([(s / 2, 3.2 * u), (s / 2 + 1.5 * u, 5.0 * u), (s / 2, 6.8 * u), (s / 2 - 1.5 * u, 5.0 * u)], rgba(gem))
    p.poly([(s / 2, 3.2 * u), (s / 2 + 1.5 * u, 5.0 * u), (s / 2, 5.0 * u)], rgba(shade(gem, 1.35)))
    return p


def numeral(n, w, h, colour, edge):
    """A Roman numeral of strokes (I to IV), as the league ranks are numbered."""
    p = Pic(w, h)
    strokes = {1: "I", 2: "II", 3: "III", 4: "IV"}[n]
    unit = h * 0.36
    total = sum(unit * (1.3 if ch == "V" else 0.55) for ch in strokes)
    x = (w - total) / 2
    for width, col in ((h * 0.22, edge), (h * 0.12, colour)):
        xx = x
        for ch in strokes:
            if ch == "I":
                p.line(xx + unit * 0.27, h * 0.18, xx + unit * 0.27, h * 0.82, width, rgba(col))
                xx += unit * 0.55
            else:
                p.line(xx + unit * 0.1, h * 0.18, xx + unit * 0.65, h * 0.82, width, rgba(col))
                p.line(xx + unit * 0.65, h * 0.82, xx + unit * 1.2, h * 0.18, width, rgba(col))
                xx += unit * 1.3
    return p


def stone(size, body, glow):
    """A lotto stone: a faceted crystal in a soft glow."""
    p = Pic(size, size)
    s = float(size)
    p.disc(s / 2, s / 2, s * 0.46, rgba(glow, 70))
    p.disc(s / 2, s / 2, s * 0.36, rgba(glow, 60))
    pts = [(s * 0.5, s * 0.1), (s * 0.78, s * 0.34), (s * 0.72, s * 0.76), (s * 0.5, s * 0.9), (s * 0.28, s * 0.76),
           (s * 0.22, s * 0.34)]
    p.poly(pts, rgba(body))
    p.poly([pts[0], pts[1], (s * 0.5, s * 0.46)], rgba(shade(body, 1.35)))
    p.poly([pts[0], (s * 0.5, s * 0.46), pts[5]], rgba(shade(body, 1.15)))
    p.poly([pts[4], (s * 0.5, s * 0.46), pts[3]], rgba(shade(body, 0.7)))
    p.poly([pts[2], pts[3], (s * 0.5, s * 0.46)], rgba(shade(body, 0.85)))
    p.poly(star_pts(s * 0.36, s * 0.3, s * 0.06, s * 0.02, 4), WHITE)
    return p


def flame_mark(size, lit):
    p = Pic(size, size)
    s = float(size)
    if lit:
        p.disc(s / 2, s / 2, s * 0.46, (255, 170, 60, 90))
        MOTIFS["flame"](p, s / 2, s / 2, s * 0.9, (255, 140, 40, 255), (255, 230, 120, 255))
    else:
        MOTIFS["flame"](p, s / 2, s / 2, s * 0.9, (120, 120, 130, 255), (70, 70, 80, 255))
    return p


def line_strip(w, h, colour, glow=None):
    """A bar that stretches sideways: round ends, a light edge along its top."""
    p = Pic(w, h)
    if glow:
        p.rrect(0.5, 0.5, w - 0.5, h - 0.5, h / 2 - 0.5, rgba(glow, 120))
    p.rrect(2, 2, w - 2, h - 2, h / 2 - 2, rgba(colour))
    p.rrect(4, 3, w - 4, h / 2, h / 4, rgba(shade(colour, 1.3), 150))
    return p


def picture_card(w, h, ground, motif, mark=None, glyph=WHITE, extra=None):
    """A shop picture: a rounded ground with a ray burst and a large motif."""
    p = Pic(w, h)
    s = min(w, h)
    p.rrect(0.5, 0.5, w - 0.5, h - 0.5, s * 0.14, rgba(shade(ground, 0.55)))
    p.rrect(s * 0.05, s * 0.05, w - s * 0.05, h - s * 0.05, s * 0.11, rgba(ground))
    for k in range(12):
        a = k * math.pi / 6
        p.poly([(w / 2, h / 2), (w / 2 + math.cos(a - 0.13) * s * 0.6, h / 2 + math.sin(a - 0.13) * s * 0.6),
                (w / 2 + math.cos(a + 0.13) * s * 0.6, h / 2 + math.sin(a + 0.13) * s * 0.6)],
               rgba(shade(ground, 1.3), 50))
    rounded_mask(p, s * 0.14)
    MOTIFS[motif](p, w / 2 + s * 0.02, h / 2 + s * 0.03, s * 0.74, rgba(shade(ground, 0.4), 120), rgba(ground))
    MOTIFS[motif](p, w / 2, h / 2, s * 0.74, glyph, rgba(ground))
    if extra:
        extra(p, w, h, s)
    if mark:
        r = s * 0.15
        p.disc(w - r - s * 0.07, h - r - s * 0.07, r + 2, WHITE)
        p.disc(w - r - s * 0.07, h - r - s * 0.07, r, rgba(shade(ground, 0.5)))
        MOTIFS[mark](p, w - r - s * 0.07, h - r - s * 0.07, r * 1.7, WHITE, rgba(shade(ground, 0.5)))
    return p


def ribbon(text_bars):
    def draw(p, w, h, s):
        p.rrect(w * 0.08, h * 0.06, w * 0.5, h * 0.22, h * 0.06, (230, 60, 60, 255))
        for k in range(text_bars):
            p.disc(w * 0.16 + k * w * 0.1, h * 0.14, h * 0.035, WHITE)
    return draw


def discount_badge(size):
    p = Pic(size, size)
    s = float(size)
    p.poly(star_pts(s / 2, s / 2, s * 0.49, s * 0.4, 12), (220, 50, 50, 255))
    p.disc(s / 2, s / 2, s * 0.34, (250, 90, 70, 255))
    MOTIFS["down"](p, s / 2, s / 2, s * 0.5, WHITE, (250, 90, 70, 255))
    return p


def hero_rank(size, metal, level):
    """A hero's rank in its league: a round medal of the rank's metal with one to four chevrons."""
    p = Pic(size, size)
    s = float(size)
    p.disc(s / 2, s / 2, s * 0.48, rgba(shade(metal, 0.55)))
    p.disc(s / 2, s / 2, s * 0.41, rgba(metal))
    p.disc(s * 0.42, s * 0.38, s * 0.2, rgba(shade(metal, 1.3), 80))
    for k in range(level):
        y = s * (0.66 - k * 0.13)
        p.path([(s * 0.3, y + s * 0.05), (s * 0.5, y - s * 0.05), (s * 0.7, y + s * 0.05)], s * 0.07,
               rgba(shade(metal, 0.45)))
    return p


def boss_face(size, body, crown=False):
    p = icon(size, "slime", rgba(shade(body, 0.45)), None, True, rgba(body))
    if crown:
        MOTIFS["crown"](p, size / 2, size * 0.22, size * 0.34, (250, 204, 60, 255), rgba(body))
    return p


def sprites(portrait, heroes):
    """(name, picture, border) of every sprite this module draws; `portrait(body, w, h)` draws the hero
    of each of `heroes` (name -> body colour)."""
    out = []

    def add(name, pic, border=None):
        out.append((name, pic, border))

    # The hall's chapter button: the mode mark and the chapters' icons.
    add("pve_normal_icon", pill(96, 56, (70, 160, 80), (36, 96, 44), "sword"))
    add("pve_hard_icon", pill(96, 56, (200, 56, 50), (120, 28, 24), "skull"))
    chapters = {"chapter_1": (DAY, GRASS, lm_slime, (60, 110, 60)),
                "chapter_2": (DUSK, (120, 110, 80), lm_king, (120, 70, 150)),
                "chapter_tutorial": (DAY, (150, 190, 110), lm_flag, (180, 130, 60))}
    for name, (sky, ground, landmark, edge) in chapters.items():
        add(name, framed_scene(96, 96, sky, ground, landmark, edge, 16))
        add(name + "_big", framed_scene(336, 320, sky, ground, landmark, edge, 22))
    add("boss_slime", boss_face(96, (150, 90, 200, 255), crown=True))
    add("mission_chapter_1", framed_scene(96, 96, DAY, GRASS, lm_mountain((120, 140, 160)), (60, 110, 60), 16))
    add("mission_chapter_2", framed_scene(96, 96, NIGHT, (70, 80, 110), lm_mountain((140, 120, 170)),
                                          (90, 70, 140), 16))
    add("mission_boss_1", boss_face(96, (110, 200, 90, 255)))
    add("mission_boss_2", boss_face(96, (220, 110, 60, 255), crown=True))
    add("adventure_map_1", framed_scene(372, 156, DAY, GRASS, lm_mountain((130, 150, 170)), (60, 110, 60), 22))
    add("adventure_map_2", framed_scene(372, 156, CAVE, ROCK, lm_motif("chest", (190, 130, 60)), (110, 80, 50), 22))

    # Challenge: the chapters' towers, the stages and the star chests.
    for n, (sky, colour, edge) in enumerate(((DAY, (200, 190, 170), (90, 110, 150)),
                                             (DUSK, (170, 120, 100), (150, 90, 60)),
                                             (NIGHT, (150, 140, 200), (90, 70, 150))), 1):
        add("challenge_%d" % n, framed_scene(96, 96, sky, (90, 110, 90), lm_tower(colour), edge, 16))
    stages = [("mountain", (150, 160, 180)), ("slime", (110, 200, 90)), ("tower", (200, 180, 150)),
              ("skull", (230, 225, 215)), ("crown", (250, 204, 60))]
    for n, (motif, colour) in enumerate(stages, 1):
        sky = (DAY, DUSK, NIGHT, CAVE, DUSK)[n - 1]
        add("stage_%d" % n, framed_scene(120, 120, sky, (96, 120, 86), lm_motif(motif, colour), TIERS[n], 16))
    for n, (wood, band) in enumerate((((170, 175, 190), (95, 100, 120)), ((240, 185, 50), (150, 100, 20))), 1):
        add("star_chest_%d" % n, chest(88, wood, band, mark="star"))
        add("star_chest_%d_open" % n, chest(88, wood, band, opened=True))

    # The daily missions' vitality chests, from wood to gold as the thresholds rise.
    woods = [((150, 95, 50), (90, 55, 25)), ((160, 110, 60), (100, 60, 30)), ((170, 175, 190), (95, 100, 120)),
             ((120, 160, 210), (60, 90, 140)), ((170, 110, 210), (100, 60, 140)), ((240, 185, 50), (150, 100, 20)),
             ((230, 90, 70), (140, 40, 30))]
    for n, (wood, band) in enumerate(woods, 1):
        add("vitality_chest_%d" % n, chest(88, wood, band))
        add("vitality_chest_%d_open" % n, chest(88, wood, band, opened=True))

    # Tabs: even numbers are the selected face.
    grey = ((92, 104, 124), (60, 68, 84))
    gold = ((232, 178, 52), (168, 118, 20))
    for unselected, selected in (("com_tabBtn1", "com_tabBtn2"), ("com_tabBtn3", "com_tabBtn4"),
                                 ("com_btn13", "com_btn14"), ("grow_13", "grow_11")):
        add(unselected, panel(120, 56, grey[0], grey[1], 12, 3), [14, 14, 14, 14])
        add(selected, panel(120, 56, gold[0], gold[1], 12, 3, top=shade(gold[0], 1.15)), [14, 14, 14, 14])

    # League: the badges, the rank numerals, the rank cell grounds.
    metals = [((196, 126, 70), (150, 110, 90), (90, 200, 120)), ((200, 206, 220), (170, 180, 200), (90, 160, 240)),
              ((246, 200, 70), (250, 232, 160), (230, 70, 90))]
    for n, (metal, wing, gem) in enumerate(metals):
        add("league_badge_%d" % n, badge_league(128, metal, wing, gem))
    for n in (2, 3, 4):
        add("league_numeral_%d" % n, numeral(n, 72, 48, (255, 236, 170), (110, 70, 20)))
        add("hero_rank_num_%d" % n, numeral(n, 48, 32, (255, 236, 170), (110, 70, 20)))
    for n, metal in enumerate(((196, 126, 70), (200, 206, 220), (246, 200, 70), (120, 200, 240)), 1):
        add("hero_rank_%d" % n, hero_rank(96, metal, n))
    add("league_dan_bg", panel(96, 64, (70, 96, 150), (250, 204, 70), 14, 4, top=(90, 120, 180)), [18, 18, 18, 18])
    add("league_dan_bg_1", panel(96, 64, (44, 56, 80), (80, 94, 120), 14, 3), [18, 18, 18, 18])

    # Shop: the cell grounds, the commodities' pictures, the discount badge.
    add("commodity_bg1", panel(120, 160, (88, 70, 40), (250, 204, 70), 16, 4, top=(120, 96, 50)), [20, 20, 20, 20])
    add("commodity_bg2", panel(120, 160, (44, 56, 80), (80, 94, 120), 16, 3, top=(54, 68, 96)), [20, 20, 20, 20])
    shop = {"topup_100": ((40, 96, 160), "gem", None, (120, 210, 255, 255), None),
            "topup_first": ((150, 50, 110), "gem", "star", (255, 160, 220, 255), ribbon(3)),
            "gift_bundle": ((110, 60, 150), "gift", None, (255, 220, 140, 255), None),
            "gift_gold": ((120, 86, 30), "coins", "plus", (250, 204, 60, 255), None),
            "gift_hero": ((196, 110, 52), "frame", "star", WHITE, None),
            "gift_starter": ((52, 120, 90), "gift", "star", (255, 240, 180, 255), ribbon(2)),
            "gift_treasure": ((120, 80, 30), "lantern", "plus", (255, 220, 120, 255), None),
            "growth_fund": ((40, 130, 90), "up", "coin", (200, 255, 200, 255), None),
            "month_card": ((60, 70, 140), "calendar", "gem", WHITE, None),
            "shop_diamond_ad": ((40, 96, 160), "gem", "eye", (120, 210, 255, 255), None),
            "shop_gold": ((120, 86, 30), "coins", None, (250, 204, 60, 255), None),
            "shop_gold_ad": ((120, 86, 30), "coins", "eye", (250, 204, 60, 255), None),
            "shop_pieces": ((196, 110, 52), "piece", None, WHITE, None),
            "shop_privilege": ((140, 60, 160), "crown", None, (255, 214, 80, 255), None),
            "shop_ticket_ad": ((110, 60, 150), "ticket", "eye", (255, 220, 140, 255), None)}
    for name, (ground, motif, mark, glyph, extra) in shop.items():
        add(name, picture_card(160, 160, ground, motif, mark, glyph, extra))
    add("discount_badge", discount_badge(72))

    # The lotto's stones, plain and advanced.
    add("dra_1", stone(160, (80, 150, 230), (120, 190, 255)))
    add("dra_4", stone(160, (190, 90, 230), (255, 200, 90)))

    # Growth fund: the progress line claimed, advanced and plain, and its flame bought and not.
    add("grow_14", line_strip(64, 16, (250, 200, 60), (255, 230, 120)), [8, 0, 8, 0])
    add("grow_15", line_strip(64, 16, (120, 200, 110)), [8, 0, 8, 0])
    add("grow_16", line_strip(64, 16, (90, 100, 120)), [8, 0, 8, 0])
    add("grow_20", flame_mark(64, True))
    add("grow_22", flame_mark(64, False))

    # Quality: the adventure event's banner per tier and the equipment slot's empty frame.
    for n, c in enumerate(TIERS):
        add("adv_qua_%d" % n, panel(120, 56, shade(c + (255,), 0.55)[:3], c, 14, 4, top=shade(c + (255,), 0.7)[:3]),
            [18, 18, 18, 18])
    frame = Pic(96, 96)
    frame.rrect(0.5, 0.5, 95.5, 95.5, 16, (120, 126, 140, 255))
    frame.rrect(6, 6, 90, 90, 11, (30, 30, 40, 230))
    MOTIFS["plus"](frame, 48, 48, 30, (70, 76, 90, 255), (30, 30, 40, 230))
    add("slotQualityDefault", frame, [20, 20, 20, 20])

    # The treasure cells' title lines: the main treasure's gold, the assist's silver.
    add("mainLine", line_strip(96, 10, (250, 204, 70)), [6, 0, 6, 0])
    add("viceLine", line_strip(96, 10, (180, 196, 220)), [6, 0, 6, 0])

    # The matching tips, the hero trials and the module pictures (the module-unlock step names its icon).
    for n, motif in enumerate(("disc", "speed", "shield"), 1):
        add("tip_%d" % n, icon(96, motif, (60, 96, 200, 255) if n == 1 else (30, 150, 140, 255) if n == 2
                               else (100, 112, 134, 255)))
    for name, body in heroes.items():
        pic = Pic(120, 156)
        pic.rrect(0.5, 0.5, 119.5, 155.5, 16, rgba(shade(body, 0.45)))
        pic.rrect(4, 4, 116, 152, 12, (50, 62, 88, 255))
        hero = portrait(body, 110, 143)
        pic.blit(hero, 5, 8)
        add("trial_" + name, pic)
    for name in ("icon_part", "icon_league", "icon_match"):
        add(name, table_icon(name, 96))
    return out

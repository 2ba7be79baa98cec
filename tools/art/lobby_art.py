#!/usr/bin/env python3
"""Draws the lobby's sample sprites into one UI atlas: OUT/lobby.png and OUT/lobby.json. Standard
library only; the same output every run. The hero pictures and head icons are named by the hero table's
`spriteName` and the head table's `headIcon`; "com_btn11" and "com_btn12" are a tab unselected and
selected; "matching_team_blue_bg" and "matching_team_red_bg" are the matching slots of the player's side
and the other; "tre_plan_bg1" to "tre_plan_bg4" are a treasure plan tab and its icon ground, plain and
selected, "tre_add" and "tre_add1" the mark of an empty place, plain and on a selected tab, "tre_bg" an
empty treasure slot, "tre_2_b" and "tre_10_b" the ground of the main and the assist treasures' titles; "challenge_level_bg" and "challenge_level_bg1" are a tower stage locked and open,
"challenge_level_select" and "challenge_level_select1" its selection frame locked and open, "stars05"
and "stars06" a tower level's star empty and earned. The other windows' sprites (chapter and league
pictures, tabs, shop and lotto pictures, chests, banners) come from lobby_sprites.py."""

import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from battle_art import Canvas, shade, shelf_pack, write_png  # noqa: E402
import lobby_sprites  # noqa: E402

# Body colours as the battle draws the heroes.
HEROES = {"ash": (240, 140, 60, 255), "bram": (110, 200, 120, 255)}


def portrait(body, w, h):
    """A hero standing, facing the viewer: legs, body, arms, head with eyes, and a disc in hand."""
    cv = Canvas(w, h)
    cx = w / 2
    dark = shade(body, 0.55)
    cv.ellipse(cx, h * 0.93, w * 0.34, h * 0.04, (0, 0, 0, 80))
    for side in (-1, 1):
        cv.rect(int(cx + side * w * 0.12 - w * 0.06), int(h * 0.62), int(cx + side * w * 0.12 + w * 0.06),
                int(h * 0.92), dark)
    cv.ellipse(cx, h * 0.55, w * 0.27, h * 0.19, dark)
    cv.ellipse(cx, h * 0.55, w * 0.24, h * 0.17, body)
    cv.ellipse(cx - w * 0.07, h * 0.5, w * 0.09, h * 0.07, shade(body, 1.2))
    for side in (-1, 1):
        cv.ellipse(cx + side * w * 0.31, h * 0.56, w * 0.07, h * 0.13, dark)
        cv.disc(cx + side * w * 0.33, h * 0.68, w * 0.07, shade(body, 1.1))
    # the disc in the right hand
    cv.disc(cx + w * 0.36, h * 0.71, w * 0.13, (60, 70, 90, 255))
    cv.disc(cx + w * 0.36, h * 0.71, w * 0.10, (200, 210, 230, 255))
    cv.disc(cx + w * 0.36, h * 0.71, w * 0.04, (60, 70, 90, 255))
    cv.disc(cx, h * 0.25, w * 0.22, dark)
    cv.disc(cx, h * 0.25, w * 0.20, shade(body, 1.05))
    for e in (-1, 1):
        cv.disc(cx + e * w * 0.08, h * 0.24, w * 0.05, (255, 255, 255, 255))
        cv.disc(cx + e * w * 0.08, h * 0.245, w * 0.025, (20, 20, 30, 255))
    cv.ellipse(cx, h * 0.33, w * 0.06, h * 0.015, (90, 40, 40, 255))
    return cv


def head(body, s):
    """A round head icon: the hero's face on a framed disc."""
    cv = Canvas(s, s)
    c = s / 2
    cv.disc(c, c, s * 0.48, (40, 48, 64, 255))
    cv.disc(c, c, s * 0.44, (86, 104, 134, 255))
    cv.disc(c, c * 1.08, s * 0.33, shade(body, 0.55))
    cv.disc(c, c * 1.08, s * 0.30, body)
    cv.disc(c - s * 0.09, c * 0.95, s * 0.10, shade(body, 1.25))
    for e in (-1, 1):
        cv.disc(c + e * s * 0.11, c * 1.02, s * 0.07, (255, 255, 255, 255))
        cv.disc(c + e * s * 0.11, c * 1.04, s * 0.035, (20, 20, 30, 255))
    cv.ellipse(c, c * 1.32, s * 0.08, s * 0.02, (90, 40, 40, 255))
    return cv


def corner(x, y, w, h, r):
    """How far a pixel's centre lies into the corner squares of a w by h rectangle with radius r, per axis
    (0, 0 outside them)."""
    return max(r - x - 0.5, 0, x + 0.5 - (w - r)), max(r - y - 0.5, 0, y + 0.5 - (h - r))


def tab(fill, edge, w=60, h=40):
    """A rounded tab face."""
    cv = Canvas(w, h)
    r = 10
    for y in range(h):
        for x in range(w):
            dx, dy = corner(x, y, w, h, r)
            d = (dx * dx + dy * dy) ** 0.5
            if d <= r:
                cv.put(x, y, edge if d > r - 3 or min(x, y, w - 1 - x, h - 1 - y) < 3 else fill)
    return cv


def stage_panel(fill, edge, top, w=300, h=220):
    """A tower stage's plate: a rounded panel with a lighter band along its top and a darker rim."""
    cv = tab(fill, edge, w, h)
    for y in range(4, 40):
        for x in range(4, w - 4):
            if cv.px[y][x] == fill:
                cv.px[y][x] = top
    return cv


def frame(colour, glow, w=300, h=220, width=6):
    """A selection frame: a rounded band `width` pixels wide with a soft glow inside it, clear within."""
    cv = Canvas(w, h)
    r = 14
    for y in range(h):
        for x in range(w):
            dx, dy = corner(x, y, w, h, r)
            rounded = dx > 0 and dy > 0
            d = (dx * dx + dy * dy) ** 0.5
            if rounded and d > r:
                continue
            edge = (r - d) if rounded else min(x + 0.5, y + 0.5, w - x - 0.5, h - y - 0.5)
            if edge <= width:
                cv.put(x, y, colour)
            elif edge <= width + 10:
                k = 1.0 - (edge - width) / 10.0
                cv.put(x, y, (glow[0], glow[1], glow[2], int(glow[3] * k)))
    return cv


def star_points(cx, cy, outer, inner):
    return [(cx + (outer if i % 2 == 0 else inner) * math.sin(math.pi * i / 5),
             cy - (outer if i % 2 == 0 else inner) * math.cos(math.pi * i / 5)) for i in range(10)]


def star(fill, rim, s=44):
    """A five-pointed star on a darker rim."""
    cv = Canvas(s, s)
    cv.poly(star_points(s / 2, s / 2 + 1, s * 0.5, s * 0.21), rim)
    cv.poly(star_points(s / 2, s / 2 + 1, s * 0.4, s * 0.16), fill)
    return cv


def plus(colour, s=48):
    """A plus mark on a clear ground."""
    cv = Canvas(s, s)
    arm = s // 8
    cv.rect(s // 2 - arm, s // 6, s // 2 + arm, s - s // 6, colour)
    cv.rect(s // 6, s // 2 - arm, s - s // 6, s // 2 + arm, colour)
    return cv


def main(out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    drawn = []
    for name, body in HEROES.items():
        drawn.append(("portrait_" + name, portrait(body, 200, 260)))
        drawn.append(("head_" + name, head(body, 96)))
    drawn.append(("com_btn11", tab((92, 104, 124, 255), (60, 68, 84, 255))))
    drawn.append(("com_btn12", tab((232, 178, 52, 255), (168, 118, 20, 255))))
    drawn.append(("matching_team_blue_bg", tab((47, 111, 199, 255), (28, 66, 130, 255))))
    drawn.append(("matching_team_red_bg", tab((199, 64, 58, 255), (130, 36, 32, 255))))
    drawn.append(("tre_plan_bg1", tab((58, 72, 96, 255), (38, 48, 66, 255))))
    drawn.append(("tre_plan_bg2", tab((238, 214, 150, 255), (176, 140, 64, 255))))
    drawn.append(("tre_plan_bg3", tab((34, 44, 62, 255), (24, 30, 44, 255), 40, 40)))
    drawn.append(("tre_plan_bg4", tab((250, 236, 196, 255), (196, 160, 80, 255), 40, 40)))
    drawn.append(("tre_add", plus((190, 200, 216, 255))))
    drawn.append(("tre_add1", plus((120, 92, 40, 255))))
    drawn.append(("tre_bg", tab((44, 56, 78, 255), (90, 104, 130, 255))))
    drawn.append(("tre_2_b", tab((150, 104, 30, 255), (110, 74, 16, 255))))
    drawn.append(("tre_10_b", tab((30, 96, 128, 255), (16, 64, 88, 255))))
    drawn.append(("challenge_level_bg", stage_panel((52, 58, 72, 255), (34, 38, 48, 255), (62, 68, 84, 255))))
    drawn.append(("challenge_level_bg1", stage_panel((54, 104, 170, 255), (30, 62, 110, 255),
                                                     (78, 130, 200, 255))))
    drawn.append(("challenge_level_select", frame((120, 126, 140, 255), (120, 126, 140, 90))))
    drawn.append(("challenge_level_select1", frame((255, 213, 74, 255), (255, 213, 74, 140))))
    drawn.append(("stars05", star((58, 62, 74, 255), (120, 126, 140, 255))))
    drawn.append(("stars06", star((255, 208, 64, 255), (168, 112, 20, 255))))
    borders = {}
    for name, _ in drawn:
        if name.startswith(("matching_", "tre_plan_bg", "tre_bg", "tre_2_b", "tre_10_b", "challenge_level_bg")):
            # Slot backgrounds stretch to any width: the rounded corners stay.
            borders[name] = [12, 12, 12, 12]
    for name, pic, border in lobby_sprites.sprites(portrait, HEROES):
        drawn.append((name, pic))
        if border:
            borders[name] = border
    names = [name for name, _ in drawn]
    assert len(names) == len(set(names)), "a sprite name twice"
    width = 2048
    page, height, entries = shelf_pack(drawn, width)
    for entry in entries:
        if entry["name"] in borders:
            entry["border"] = borders[entry["name"]]
    write_png(out / "lobby.png", width, height, page)
    (out / "lobby.json").write_text(json.dumps({"texture": "lobby.png", "sprites": entries}, indent=1) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: lobby_art.py OUT_FOLDER")
    main(sys.argv[1])

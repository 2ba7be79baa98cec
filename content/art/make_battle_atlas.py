#!/usr/bin/env python3
"""Draws the battle HUD's sample atlas (content/ui/Atlases/battle.png and .json): the joystick rings and
knobs, the action buttons, the battery bars and network icons, the kill-feed and ranking backgrounds,
the quality frames and stars, the currency, hero, treasure, part and item icons, the powerup frames and
one picture per powerup series of the sample tables (tools/art/table_icons.py), and the chest screen's
chests. Standard library only; run it again after changing a shape or the tables' icon names (an optional
argument names another output folder)."""

import json
import math
import struct
import sys
import zlib
from pathlib import Path

W, H = 1024, 1024
HERE = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(HERE.parent / "tools" / "art"))
from lobby_art import HEROES, head  # noqa: E402
from table_icons import check_unique, draw as draw_icon  # noqa: E402

WHITE = (255, 255, 255, 255)


class Canvas:
    def __init__(self):
        self.px = bytearray(W * H * 4)

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            i = (y * W + x) * 4
            a = c[3] / 255.0
            if a >= 1.0 or self.px[i + 3] == 0:
                self.px[i:i + 4] = bytes(c)
                return
            for k in range(3):
                self.px[i + k] = int(c[k] * a + self.px[i + k] * (1 - a))
            self.px[i + 3] = max(self.px[i + 3], c[3])

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c, inner=0.0):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if inner <= d <= r:
                    edge = min(1.0, r - d + 0.5)
                    self.put(x, y, c[:3] + (int(c[3] * max(0.0, edge)),))

    def polygon(self, x, y, w, h, pts, c):
        for yy in range(h):
            for xx in range(w):
                px_, py_ = xx + 0.5, yy + 0.5
                inside = False
                j = len(pts) - 1
                for i in range(len(pts)):
                    xi, yi = pts[i]
                    xj, yj = pts[j]
                    if (yi > py_) != (yj > py_) and px_ < (xj - xi) * (py_ - yi) / (yj - yi) + xi:
                        inside = not inside
                    j = i
                if inside:
                    self.put(x + xx, y + yy, c)

    def line(self, x0, y0, x1, y1, width, c):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for s in range(steps + 1):
            t = s / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2.0, c)

    def rounded(self, x, y, w, h, r, c, border=0, border_c=None):
        for yy in range(h):
            for xx in range(w):
                cx = min(max(xx, r), w - 1 - r)
                cy = min(max(yy, r), h - 1 - r)
                d = math.hypot(xx - cx, yy - cy)
                if d <= r:
                    inner = border and (d > r - border or xx < border or yy < border or xx >= w - border or yy >= h - border)
                    self.put(x + xx, y + yy, border_c if inner else c)

    def blit(self, pic, x, y):
        for yy, row in enumerate(pic.px):
            for xx, c in enumerate(row):
                if c[3]:
                    self.put(x + xx, y + yy, c)

    def star(self, x, y, size, c):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = size * 0.48 if i % 2 == 0 else size * 0.2
            pts.append((size / 2 + rr * math.cos(a), size * 0.53 + rr * math.sin(a)))
        self.polygon(x, y, size, size, pts, c)


class Packer:
    """Shelf packing from the top-left, in rows."""

    def __init__(self):
        self.x = 0
        self.y = 0
        self.row = 0
        self.sprites = []

    def place(self, name, w, h, border=None):
        if self.x + w > W:
            self.x = 0
            self.y += self.row + 2
            self.row = 0
        at = (self.x, self.y)
        self.x += w + 2
        self.row = max(self.row, h)
        sprite = {"name": name, "rect": [at[0], at[1], w, h]}
        if border:
            sprite["border"] = border
        self.sprites.append(sprite)
        return at


def table_icons():
    tables = HERE / "tables"
    names = {}

    def add(name, kind):
        if name and name != "null":
            names.setdefault(name, kind)

    for row in json.loads((tables / "SkillSeries.json").read_text()):
        add(row.get("icon"), "skill")
    for row in json.loads((tables / "Character.json").read_text()):
        add(row.get("matchIcon"), "hero")
    for row in json.loads((tables / "Treasure.json").read_text()):
        add(row.get("treasureIcon"), "treasure")
    for row in json.loads((tables / "Part.json").read_text()):
        add(row.get("partIcon"), "part")
    for row in json.loads((tables / "Item.json").read_text()):
        add(row.get("icon"), "item")
    return names


def main(out=None):
    cv = Canvas()
    pk = Packer()

    # Joysticks: the base ring, the knob, the move arrow ring and the ultimate's charge ring.
    x, y = pk.place("joystick_ring", 160, 160)
    cv.disc(x + 80, y + 80, 78, (255, 255, 255, 70))
    cv.disc(x + 80, y + 80, 78, (255, 255, 255, 230), inner=72)
    x, y = pk.place("joystick_knob", 80, 80)
    cv.disc(x + 40, y + 40, 38, (235, 240, 255, 235))
    cv.disc(x + 40, y + 40, 38, (120, 140, 180, 255), inner=34)
    x, y = pk.place("charge_ring", 160, 160)
    cv.disc(x + 80, y + 80, 79, (255, 210, 60, 255), inner=68)

    def round_button(name, base, glyph):
        bx, by = pk.place(name, 128, 128)
        cv.disc(bx + 64, by + 64, 62, base)
        cv.disc(bx + 64, by + 64, 62, (255, 255, 255, 200), inner=57)
        glyph(bx, by)

    def sword(bx, by):
        cv.line(bx + 40, by + 88, bx + 88, by + 40, 10, WHITE)
        cv.line(bx + 36, by + 70, bx + 58, by + 92, 8, WHITE)
        cv.disc(bx + 36, by + 92, 7, WHITE)

    def chevrons(bx, by):
        for dx in (0, 24):
            cv.line(bx + 36 + dx, by + 40, bx + 60 + dx, by + 64, 9, WHITE)
            cv.line(bx + 60 + dx, by + 64, bx + 36 + dx, by + 88, 9, WHITE)

    def disc_glyph(bx, by):
        cv.disc(bx + 64, by + 64, 30, WHITE, inner=18)
        cv.disc(bx + 64, by + 64, 8, WHITE)

    def burst(bx, by):
        cv.star(bx + 22, by + 20, 84, WHITE)

    round_button("btn_melee", (200, 70, 60, 235), sword)
    round_button("btn_dash", (60, 140, 220, 235), chevrons)
    round_button("btn_throw", (70, 170, 90, 235), disc_glyph)
    round_button("btn_ultimate", (150, 80, 210, 235), burst)

    x, y = pk.place("cancel", 120, 120)
    cv.disc(x + 60, y + 60, 58, (200, 40, 40, 220))
    cv.line(x + 38, y + 38, x + 82, y + 82, 12, WHITE)
    cv.line(x + 82, y + 38, x + 38, y + 82, 12, WHITE)
    x, y = pk.place("dot", 24, 24)
    cv.disc(x + 12, y + 12, 11, WHITE)

    # Top bar: battery, network, pause and quit.
    x, y = pk.place("battery_frame", 72, 36)
    cv.rounded(x, y, 64, 36, 6, (0, 0, 0, 120), 4, WHITE)
    cv.fill(x + 64, y + 11, x + 72, y + 25, WHITE)
    x, y = pk.place("battery_bar", 12, 24)
    cv.fill(x, y, x + 12, y + 24, WHITE)
    for n, (c, arcs) in enumerate([((90, 220, 100, 255), 3), ((240, 190, 40, 255), 2), ((235, 60, 40, 255), 1)]):
        x, y = pk.place("wifi_%d" % n, 48, 40)
        for a in range(3):
            r = 12 + a * 12
            colour = c if a < arcs else (255, 255, 255, 70)
            for yy in range(40):
                for xx in range(48):
                    d = math.hypot(xx + 0.5 - 24, yy + 0.5 - 38)
                    ang = math.atan2(38 - (yy + 0.5), xx + 0.5 - 24)
                    if r - 5 <= d <= r and math.pi / 4 <= ang <= 3 * math.pi / 4:
                        cv.put(x + xx, y + yy, colour)
        cv.disc(x + 24, y + 35, 4, c)
    x, y = pk.place("btn_pause", 72, 72)
    cv.disc(x + 36, y + 36, 34, (0, 0, 0, 140))
    cv.fill(x + 24, y + 20, x + 32, y + 52, WHITE)
    cv.fill(x + 40, y + 20, x + 48, y + 52, WHITE)
    x, y = pk.place("btn_quit", 72, 72)
    cv.disc(x + 36, y + 36, 34, (0, 0, 0, 140))
    cv.line(x + 24, y + 24, x + 48, y + 48, 7, WHITE)
    cv.line(x + 48, y + 24, x + 24, y + 48, 7, WHITE)

    # Kill feed and ranking backgrounds (sliced).
    x, y = pk.place("battleBase_killer_bg_red", 48, 48, [14, 14, 14, 14])
    cv.rounded(x, y, 48, 48, 12, (190, 50, 40, 235), 3, (255, 150, 130, 255))
    x, y = pk.place("battleBase_killer_blue", 48, 48, [14, 14, 14, 14])
    cv.rounded(x, y, 48, 48, 12, (40, 100, 200, 235), 3, (150, 200, 255, 255))
    x, y = pk.place("round_white", 32, 32, [10, 10, 10, 10])
    cv.rounded(x, y, 32, 32, 9, WHITE)
    x, y = pk.place("bubble", 64, 64, [20, 20, 20, 28])
    cv.rounded(x, y + 12, 64, 52, 14, (255, 250, 230, 245), 3, (120, 90, 40, 255))
    cv.polygon(x + 22, y, 20, 14, [(0, 14), (10, 0), (20, 14)], (120, 90, 40, 255))
    x, y = pk.place("tip_arrow", 48, 48)
    cv.polygon(x, y, 48, 48, [(8, 0), (40, 0), (40, 20), (48, 20), (24, 48), (0, 20), (8, 20)], (255, 220, 60, 255))

    # Quality frames, stars, currency and the powerup frames.
    tiers = [(150, 150, 150), (90, 180, 90), (70, 140, 230), (170, 90, 220), (240, 170, 40), (230, 70, 60),
             (240, 230, 120)]
    for n, c in enumerate(tiers):
        x, y = pk.place("quality%d" % n, 96, 96, [20, 20, 20, 20])
        cv.rounded(x, y, 96, 96, 16, (30, 30, 40, 230), 6, c + (255,))
    for n, c in enumerate([(110, 110, 120, 255), (255, 210, 50, 255), (255, 90, 200, 255)]):
        x, y = pk.place("stars%02d" % (n + 1), 32, 32)
        cv.star(x, y, 32, c)
    x, y = pk.place("battle_choose_star", 32, 32)
    cv.star(x, y, 32, (255, 220, 60, 255))
    for name, c in [("skill_circle_bg_red", (220, 70, 60)), ("skill_circle_bg_blue", (60, 130, 230)),
                    ("skill_circle_bg_green", (70, 180, 90))]:
        x, y = pk.place(name, 96, 96)
        cv.disc(x + 48, y + 48, 47, (25, 25, 35, 230))
        cv.disc(x + 48, y + 48, 47, c + (255,), inner=40)
    x, y = pk.place("pause_mosic_on", 48, 48)
    cv.rounded(x, y, 48, 48, 8, (40, 160, 70, 255))
    cv.line(x + 12, y + 26, x + 21, y + 35, 6, WHITE)
    cv.line(x + 21, y + 35, x + 37, y + 14, 6, WHITE)
    x, y = pk.place("pause_mosic_off", 48, 48)
    cv.rounded(x, y, 48, 48, 8, (120, 120, 120, 255))
    cv.line(x + 14, y + 14, x + 34, y + 34, 6, WHITE)
    cv.line(x + 34, y + 14, x + 14, y + 34, 6, WHITE)
    x, y = pk.place("monster_skull", 48, 48)
    cv.disc(x + 24, y + 21, 17, (235, 235, 225, 255))
    cv.fill(x + 14, y + 30, x + 34, y + 44, (235, 235, 225, 255))
    cv.disc(x + 17, y + 22, 5, (40, 30, 30, 255))
    cv.disc(x + 31, y + 22, 5, (40, 30, 30, 255))

    # The tables' icons: heroes as their faces, the rest (the currencies' coin and gem too) as the pictures of
    # tools/art/table_icons.py.
    icons = table_icons()
    check_unique([n for n, kind in icons.items() if kind != "hero"])
    for name, kind in sorted(icons.items()):
        size = 96 if kind in ("hero", "treasure", "part") else 56
        x, y = pk.place(name, size, size)
        if kind == "hero":
            cv.blit(head(HEROES[name.replace("icon_", "")], size), x, y)
        else:
            cv.blit(draw_icon(name, size), x, y)

    # The kill feed's arrow, from the killer to the dead player.
    x, y = pk.place("feed_arrow", 48, 48)
    cv.polygon(x, y, 48, 48, [(0, 8), (0, 40), (20, 40), (20, 48), (48, 24), (20, 0), (20, 8)], (255, 220, 60, 255))

    # The chest screen's chests, last so the sprites above keep their places: the empty slot ("bat_1"), a
    # chest waiting for its turn ("bat_5"), and each table chest closed and open.
    def chest(name, wood, band, opened=False, ghost=False):
        size = 88
        x, y = pk.place(name, size, size)
        if ghost:
            cv.rounded(x + 10, y + 30, 68, 48, 8, (255, 255, 255, 40), 3, (255, 255, 255, 120))
            cv.line(x + 10, y + 44, x + 78, y + 44, 3, (255, 255, 255, 120))
            return x, y
        if opened:
            cv.disc(x + 44, y + 40, 30, (255, 240, 160, 150))
            cv.polygon(x + 8, y + 6, 72, 30, [(6, 30), (66, 30), (60, 0), (12, 0)], band)
            cv.polygon(x + 12, y + 10, 64, 22, [(6, 22), (58, 22), (52, 0), (12, 0)], wood)
        else:
            cv.rounded(x + 10, y + 20, 68, 28, 10, wood, 3, band)
        cv.rounded(x + 10, y + 42, 68, 38, 4, wood, 3, band)
        cv.fill(x + 40, y + 42, x + 48, y + 80, band)
        if not opened:
            cv.rounded(x + 37, y + 38, 14, 16, 3, (250, 220, 90, 255), 2, (110, 70, 20, 255))
        return x, y

    chest("bat_1", None, None, ghost=True)
    x, y = chest("bat_5", (120, 110, 100, 255), (70, 65, 60, 255))
    cv.disc(x + 70, y + 22, 15, (40, 40, 50, 235))
    cv.disc(x + 70, y + 22, 15, WHITE, inner=12)
    cv.line(x + 70, y + 22, x + 70, y + 13, 3, WHITE)
    cv.line(x + 70, y + 22, x + 77, y + 22, 3, WHITE)
    metals = {"wood": ((150, 95, 50, 255), (90, 55, 25, 255)), "silver": ((170, 175, 190, 255), (95, 100, 120, 255)),
              "gold": ((240, 185, 50, 255), (150, 100, 20, 255))}
    for row in json.loads((HERE / "tables" / "BattleChest.json").read_text()):
        kind = next((k for k in metals if k in row.get("icon", "")), "wood")
        wood, band = metals[kind]
        chest(row["icon"], wood, band)
        chest(row["openIcon"], wood, band, opened=True)

    # Atlas rects count y from the texture's bottom edge.
    for sprite in pk.sprites:
        sx, sy, sw, sh = sprite["rect"]
        sprite["rect"] = [sx, H - sy - sh, sw, sh]
    out = Path(out) if out else HERE / "ui" / "Atlases"
    raw = b"".join(b"\x00" + bytes(cv.px[y * W * 4:(y + 1) * W * 4]) for y in range(H))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    (out / "battle.png").write_bytes(png)
    (out / "battle.json").write_text(json.dumps({"texture": "battle.png", "sprites": pk.sprites}, indent=1) + "\n")
    print("battle atlas:", len(pk.sprites), "sprites, rows to", pk.y + pk.row)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else None)

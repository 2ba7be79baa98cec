#!/usr/bin/env python3
"""Writes the growth-fund page of the activity window (content/ui/Activities/ILGrowthFundUI.json) from the
shared item cell and currency bar panels. Standard library only; the same output every run."""
import copy
import json
from pathlib import Path

ROOT = str(Path(__file__).resolve().parents[2] / "content" / "ui") + "/"
CELL = json.load(open(ROOT + 'Common/ILCompoundItemView.json'))
def _find(n, name):
    if n['name'] == name: return n
    for c in n.get('children', []):
        r = _find(c, name)
        if r: return r
BAR = _find(json.load(open(ROOT + 'Shop/ILShopUI.json')), 'PropertyView')

def rect(x=0, y=0, w=100, h=100, anchor=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "position": [x, y], "size": [w, h]}

def node(name, r=None, widgets=None, children=None, active=True):
    n = {"name": name, "rect": r if r is not None else {"stretch": True}}
    if widgets: n["widgets"] = widgets
    if children: n["children"] = children
    if not active: n["active"] = False
    return n

def img(color="#ffffffff", sprite=None, raycast=False, sliced=False):
    w = {"kind": "Image", "color": color, "raycast": raycast}
    if sprite: w["sprite"] = sprite
    if sliced: w["type"] = "sliced"
    return w

def text(size=30, color="#ffffffff", key=None, align="MiddleCenter"):
    w = {"kind": "TextRe", "size": size, "color": color, "align": align, "raycast": False}
    if key: w["key"] = key
    return w

def outline():
    return {"kind": "TextOutline", "color": "#000000ff", "width": 2}

def label(name, r, **kw):
    return node(name, r, [text(**kw), outline()])

def button(name, r, color, children=None):
    return node(name, r, [img(color, "widgets/button", True, True), {"kind": "Button"}], children)

def cell(name, x, y, size):
    c = copy.deepcopy(CELL)
    c["name"] = name
    c["rect"] = rect(x, y, size, size)
    return c

ROW_W, ROW_H = 680, 140

def row():
    return node("item", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [0, 0],
                         "size": [ROW_W, ROW_H]}, None, [
        node("bg", None, [img("#1b2a40ff", "common/panel", False, True)]),
        node("line", rect(-330, 0, 12, 124), [img("#55c7f2ff")]),
        node("canGetImage", rect(40, 0, 136, 136), [img("#ffd54a70", "common/panel", False, True)]),
        cell("view", 40, 0, 120),
        label("name", rect(-175, 0, 230, 110), size=28),
        button("buyBtn", rect(235, 0, 170, 70), "#e8b234ff", [
            node("effect", rect(0, 0, 190, 86), [img("#ffe9a050", "common/panel", False, True)], active=False),
            label("Label", None, size=28, key="GROWTH_UI_04"),
        ]),
        node("greyIcon", None, [img("#0b1220b0", "common/panel", False, True)], [
            node("lockIcon", rect(235, 0, 180, 74), [img("#2a3446ff", "common/panel", False, True)],
                 [label("Label", None, size=28, color="#9fb0c8ff", key="GROWTH_UI_05")]),
            node("getIcon", rect(235, 0, 180, 74), [img("#1f3a2aff", "common/panel", False, True)],
                 [label("Label", None, size=28, color="#7cf08aff", key="GROWTH_UI_07")]),
        ]),
    ])

def column(name, x):
    return node(name, rect(x, -40, ROW_W + 20, 470), [
        img("#00000030"), {"kind": "RectMask2D"},
        {"kind": "ScrollRect", "horizontal": False, "vertical": True, "content": "content"},
        {"kind": "RecyclingList", "row": "item", "cell": [ROW_W, ROW_H], "spacing": 12}], [
        node("Viewport", None),
        node("content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1], "position": [10, 0], "size": [0, 0]}),
        row(),
    ])

def tab(i):
    # Tabs past the open stages stay off until the strip uses them.
    return node("tab%d" % i, rect(-375 + i * 250, 0, 240, 70), [img("#2a3a52ff", "widgets/button", True, True), {"kind": "Button"}],
                [node("Text", None, [text(30)])], active=i < 2)

bar = copy.deepcopy(BAR)
page = node("ILGrowthFundUI", None, None, [
    bar,
    label("title", rect(-560, 300, 360, 70), size=44, color="#ffd54aff", key="GROWTH_UI_01"),
    node("tabBox", rect(120, 300, 1000, 70), None, [tab(i) for i in range(4)]),
    node("awardList", rect(0, -10, 1460, 560), None, [
        label("commonTitle", rect(-360, 245, 500, 56), size=34, color="#7fd7ffff", key="GROWTH_UI_02"),
        node("advanced", rect(360, 245, 600, 60), None, [
            node("icon", rect(-250, 0, 56, 56), [img("#ffffffff", "widgets/star")]),
            label("title", rect(-40, 0, 340, 56), size=34, color="#ffd54aff", key="GROWTH_UI_03"),
            node("fireIcon", rect(160, 0, 44, 56), [img("#ffffffff", "widgets/arrow")]),
            button("lock", rect(255, 0, 120, 50), "#5a6a82ff", [label("Label", None, size=24, key="GROWTH_UI_05")]),
        ]),
        column("commonList", -360),
        column("advancedList", 360),
    ]),
    button("buyBtn", rect(0, -360, 420, 96), "#3aa35bff", [node("TextRe", None, [text(38), outline()])]),
])
open(ROOT + "Activities/ILGrowthFundUI.json", "w").write(json.dumps(page, indent=1, ensure_ascii=False) + "\n")

#!/usr/bin/env python3
"""Writes the lotto and league panels under content/ui (DrawLotto/, League/ and the advanced-ticket
dialog) from the shared item cell, reward window and currency bar panels. Standard library only; the
same output every run."""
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

def rect(x=0, y=0, w=100, h=100, anchor=(0.5, 0.5), pivot=None):
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor), "position": [x, y], "size": [w, h]}
    if pivot: r["pivot"] = list(pivot)
    return r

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

def text(size=30, color="#ffffffff", align="MiddleCenter", key=None, raw=None):
    w = {"kind": "TextRe", "size": size, "color": color, "align": align, "raycast": False}
    if key: w["key"] = key
    if raw is not None: w["text"] = raw
    return w

def outline():
    return {"kind": "TextOutline", "color": "#000000ff", "width": 2}

def button(name, r, color, children=None, active=True):
    return node(name, r, [img(color, "widgets/button", True, True), {"kind": "Button"}], children, active)

def label(name, r, **kw):
    return node(name, r, [text(**kw), outline()])

def cell(name, x=0, y=0, size=180):
    c = copy.deepcopy(CELL)
    c["name"] = name
    c["rect"] = rect(x, y, size, size)
    return c

def glow(name, r, color, active=True):
    return node(name, r, [img(color)], None, active)

def save(path, panel):
    open(ROOT + path, 'w').write(json.dumps(panel, indent=1, ensure_ascii=False) + "\n")

def exit_btn():
    return button("ExitBtn", rect(-880, -60, 100, 90, (0.5, 1)), "#c84a3aff",
                  [node("Label", None, [text(40, raw="<")])])

# ---- the chooser
def lotto_panel(name, x, color, title_key, effect, extra):
    return node(name, rect(x, -20, 620, 760), [img(color, "common/panel", False, True)], [
        node("image", rect(0, 120, 420, 360), [img("#00000040", "common/panel", False, True)], [
            glow(effect, rect(0, 0, 300, 300), "#ffffff30"),
            node("stone", rect(0, 0, 220, 220), [img("#ffffffff", "battle/item_draw_card")]),
        ]),
        label("title", rect(0, 330, 560, 70), size=44, color="#ffd54aff", key=title_key),
    ] + extra + [
        button("goButton", rect(0, -290, 360, 110), "#3aa35bff",
               [node("Label", None, [text(36, key="DRAWLOTTO_BUTTON_05"), outline()])]),
    ], active=False)

choose = node("ILDrawLottoChooseUI", None, [{"kind": "CanvasGroup"}], [
    node("bg", None, [img("#101824ff", raycast=True)]),
    node("root", None, None, [
        label("title", rect(-390, -60, 500, 80, (0.5, 1)), size=48, color="#ffd54aff", key="DRAWLOTTO_TITLE"),
        exit_btn(),
        lotto_panel("common", -380, "#24466cff", "DRAWLOTTO_BUTTON_01", "Effect_UI_ILDrawLottoChooseUI_Blue",
                    [label("desc", rect(0, -130, 560, 100), size=28, key="DRAWLOTTO_COMMON_DESC")]),
        lotto_panel("advanced", 380, "#5a3c1cff", "DRAWLOTTO_BUTTON_02", "Effect_UI_ILDrawLottoChooseUI_Yellow",
                    [label("desc", rect(0, -110, 560, 100), size=28, key="DRAWLOTTO_ADVANCED_DESC"),
                     label("freeTime", rect(0, -190, 560, 50), size=30, color="#7cf08aff")]),
    ]),
])
save("DrawLotto/ILDrawLottoChooseUI.json", choose)

# ---- the draw window
def award_view(i):
    x = -540 + i * 360
    return node("awardView%d" % i, rect(x, 0, 340, 300), [img("#1b2a40ff", "common/panel", False, True)], [
        cell("ILCompoundItemView0", -80, 40, 140),
        cell("ILCompoundItemView1", 80, 40, 140),
        glow("canGetItem", rect(0, 0, 340, 300), "#ffd54a30", active=False),
        button("getOnClick", rect(0, -100, 240, 70), "#e8b234ff",
               [node("Text", None, [text(28, "#5a3310ff")])], active=False),
        label("unlockText", rect(0, -100, 320, 60), size=24, color="#c0c8d8ff"),
    ])

draw = node("ILDrawLottoUI", None, [{"kind": "CanvasGroup"}], [
    node("bg", None, [img("#121c2cff", raycast=True)]),
    node("root", None, None, [
        label("typeName", rect(-390, -60, 500, 80, (0.5, 1)), size=48, color="#ffd54aff"),
        copy.deepcopy(BAR),
        exit_btn(),
        node("stones", rect(0, -100, 600, 420), None, [
            glow("Effect_UI_ILDrawLottoUI_Stone01", rect(0, 0, 460, 320), "#ffffff10"),
            glow("Effect_UI_ILDrawLottoUI_Stone_Blue", rect(0, 0, 380, 280), "#3a8cff40"),
            glow("Effect_UI_ILDrawLottoUI_Stone", rect(0, 0, 380, 280), "#ffc83a40"),
            node("stone", rect(0, 0, 220, 220), [img("#ffffffff", "battle/item_draw_card")]),
            glow("Effect_UI_ILDrawLottoUI_Stone_Boom", rect(0, 0, 480, 340), "#ffffff80", active=False),
        ]),
        label("tips", rect(0, -300, 900, 50), size=30, color="#ffe9a0ff"),
        node("awardGruopView", rect(0, 0, 1440, 360, (0.5, 1)), None, [
            node("awardContent", rect(0, -300, 1440, 300), None, [award_view(i) for i in range(4)]),
            node("bottom", rect(0, -470, 1440, 60), None, [
                label("allNum", rect(-360, 0, 700, 50), size=28, align="MiddleLeft"),
                label("timeRemaining", rect(360, 0, 700, 50), size=28, align="MiddleRight"),
            ]),
        ], active=False),
        button("one_btn", rect(-300, -410, 420, 150), "#3aa35bff", [
            node("one_text", rect(0, 30, 400, 60), [text(36, key="DRAWLOTTO_BUTTON_03"), outline()]),
            node("freeTextRe", rect(0, 0, 400, 60), [text(38, "#fff3a0ff", key="DRAWLOTTO_BUTTON_08"), outline()], active=False),
            node("one_num", rect(20, -35, 200, 50), [text(34, align="MiddleLeft"), outline()], [
                node("one_icon", rect(-130, 0, 50, 50), [img("#ffffffff", "battle/item_draw_card")]),
            ]),
        ]),
        button("ten_btn", rect(300, -410, 420, 150), "#e8842eff", [
            node("ten_text", rect(0, 30, 400, 60), [text(36, key="DRAWLOTTO_BUTTON_04"), outline()]),
            node("ten_num", rect(20, -35, 200, 50), [text(34, align="MiddleLeft"), outline()], [
                node("ten_icon", rect(-130, 0, 50, 50), [img("#ffffffff", "battle/item_draw_card")]),
            ]),
        ]),
        button("preview_btn", rect(800, -410, 200, 90), "#4a6ea8ff",
               [node("Label", None, [text(30, key="DRAWLOTTO_BUTTON_06"), outline()])]),
        button("jumpAnim_btn", rect(-800, -410, 260, 80), "#2a3a52ff", [
            node("box", rect(-90, 0, 50, 50), [img("#ffffffff", "widgets/frame")]),
            node("selectJumpBtn", rect(-90, 0, 40, 40), [img("#7cf08aff", "widgets/star")], active=False),
            node("Label", rect(30, 0, 170, 60), [text(26, key="DRAWLOTTO_BUTTON_07", align="MiddleLeft")]),
        ]),
    ]),
])
save("DrawLotto/ILDrawLottoUI.json", draw)

# ---- the reveal: the reward window with a grid, the again button's cost and the guarantee line
reward = json.load(open(ROOT + 'Common/ILRewardUI.json'))
reward["name"] = "ILDrawLottoRewardUI"
root = next(c for c in reward["children"] if c["name"] == "root")
for c in root["children"]:
    if c["name"] == "title":
        c["widgets"][0]["key"] = "DRAWLOTTO_REWARD_TITLE"
    if c["name"] == "RewardContent":
        content = c["children"][0]["children"][0]["children"][0]
        content["widgets"] = [{"kind": "GridLayout", "cell": [180, 180], "cellSpacing": [40, 30], "columns": 5}]
        content["rect"] = {"stretch": True}
        c["children"][0]["children"][0]["children"][0]["children"][0]["active"] = False
        c["rect"] = rect(0, 40, 1060, 420)
        for k in c["children"]:
            if k["name"] == "skill_des":
                k["rect"] = rect(0, -250, 1000, 50)
                k["widgets"][0]["color"] = "#ffe9a0ff"
    if c["name"] == "BtnOK":
        c["rect"] = rect(0, -300, 380, 120)
        c["children"] = [node("TextRe", rect(0, 22, 360, 56), [text(34, key="DRAWLOTTO_BUTTON_03"), outline()])]
root["children"].append(node("cnum", rect(20, -330, 160, 44), [text(30, align="MiddleLeft"), outline()], [
    node("cicon", rect(-110, 0, 44, 44), [img("#ffffffff", "battle/item_draw_card")]),
]))
save("DrawLotto/ILDrawLottoRewardUI.json", reward)

# ---- the prize pool
def tab(i, key):
    return node("tab%d" % i, rect(-360 + i * 260, 0, 240, 70), [img("#2a3a52ff", "widgets/button", True, True), {"kind": "Button"}],
                [node("Text", None, [text(28, key=key)])])

jackpot = node("ILDrawLottoJackpotUI", None, [{"kind": "CanvasGroup"}], [
    node("mask", None, [img("#000000c0", raycast=True)]),
    node("root", None, None, [
        node("bg", rect(0, 0, 1660, 900), [img("#223047ff", "common/panel", False, True)], [
            label("title", rect(0, 390, 800, 70), size=44, color="#ffd54aff", key="DRAWLOTTO_PREVIEW_TITLE"),
            node("Image", rect(760, 390, 100, 90), None, [
                button("close", rect(0, 0, 90, 80), "#c84a3aff", [node("Label", None, [text(40, raw="X")])]),
            ]),
            node("tabBox", rect(0, 300, 1200, 80), None, [tab(i, k) for i, k in enumerate(
                ["DRAWLOTTO_PREVIEW_TAB_01", "DRAWLOTTO_PREVIEW_TAB_02", "DRAWLOTTO_PREVIEW_TAB_03"])]),
            node("prizeScrollView", rect(0, -60, 1560, 640), [
                img("#00000030"), {"kind": "RectMask2D"},
                {"kind": "ScrollRect", "horizontal": False, "vertical": True, "content": "content"},
                {"kind": "RecyclingList", "row": "item", "cell": [180, 180], "columns": 8, "spacing": 16}], [
                node("content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1], "position": [0, 0], "size": [0, 0]}),
                dict(cell("item"), rect={"anchorMin": [0, 1], "anchorMax": [0, 1], "position": [0, 0], "size": [180, 180], "pivot": [0, 1]}),
            ]),
        ]),
    ]),
])
save("DrawLotto/ILDrawLottoJackpotUI.json", jackpot)

# ---- the ticket purchase
def buy(name, x, key, color):
    return button(name, rect(x, 0, 380, 130), color, [
        node("Label", rect(0, 28, 360, 56), [text(34, key=key), outline()]),
        node("priceValue", rect(20, -30, 200, 50), [text(32, align="MiddleLeft"), outline()], [
            node("priceIcon", rect(-120, 0, 46, 46), [img("#ffffffff", "battle/diamondCurrency")]),
        ]),
    ])

ticket = node("ILExchangeDrawlottoItemUI", None, [{"kind": "CanvasGroup"}], [
    node("mask", None, [img("#000000c0", raycast=True)]),
    node("root", None, None, [
        node("ComPanel", rect(0, 0, 1000, 640), [img("#223047ff", "common/panel", False, True)], [
            label("title", rect(0, 260, 800, 70), size=44, color="#ffd54aff", key="DRAWLOTTO_BUY_TITLE"),
            button("closebtn", rect(440, 260, 90, 80), "#c84a3aff", [node("Label", None, [text(40, raw="X")])]),
        ]),
        cell("genview", -200, 60),
        node("arrow", rect(0, 60, 80, 60), [img("#ffd54aff", "widgets/arrow")]),
        cell("exchangeview", 200, 60),
        node("btns", rect(0, -190, 900, 140), None, [
            buy("oneBtn", -220, "DRAWLOTTO_BUY_ONE", "#3aa35bff"),
            buy("tenBtn", 220, "DRAWLOTTO_BUY_TEN", "#e8842eff"),
        ]),
    ]),
])
save("Common/ILExchangeDrawlottoItemUI.json", ticket)

# ---- the league
def rank_icon(name, x, y, size, raycast=False):
    return node(name, rect(x, y, size, size), [img("#ffffffff", "battle/item_seasonMedalType", raycast)], [
        node("num", rect(0, -size * 0.16, size * 0.4, size * 0.3), [img("#ffffffff", "widgets/star")]),
    ])

road_cell = node("ILTrophyRewardCellView", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [0, 0], "size": [320, 640]}, None, [
    node("progress", rect(0, -90, 320, 24), None, [
        node("bg", None, [img("#1b2a40ff")]),
        node("back", {"anchorMin": [0.5, 0], "anchorMax": [1, 1], "position": [0, 0], "size": [0, 0]},
             [dict(img("#ffc83aff"), type="filled", fillMethod="horizontal")]),
        node("front", {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "position": [0, 0], "size": [0, 0]},
             [dict(img("#ffc83aff"), type="filled", fillMethod="horizontal")]),
    ]),
    node("first_zero_line", rect(-158, -90, 6, 60), [img("#ffffffff")]),
    node("line", rect(0, -90, 10, 60), None, [
        node("light", None, [img("#ffd54aff")]),
        node("dark", None, [img("#4a5a72ff")], active=False),
        label("TextRe", rect(0, -60, 160, 40), size=28),
    ]),
    node("role_trophy", rect(0, -40, 120, 60), None, [
        node("arrow", rect(0, -20, 30, 30), [img("#7cf08aff", "widgets/arrow")]),
        label("TextRe", rect(70, 10, 120, 36), size=26, color="#7cf08aff", align="MiddleLeft"),
    ], active=False),
    rank_icon("UIRankIcon", 0, -230, 110),
    node("panel", rect(0, 160, 280, 300), [img("#1b2a40ff", "common/panel", False, True)], [
        cell("ILCompoundItemView", 0, 40, 150),
        label("reward_name", rect(0, -60, 260, 40), size=28),
        node("can_get", rect(0, -115, 220, 60), None, [
            glow("Effect_UI_LeagueMatch", rect(0, 0, 240, 70), "#ffd54a40"),
            button("Button", rect(0, 0, 200, 56), "#e8b234ff", [node("Label", None, [text(26, key="LEAGUE_CLAIM"), outline()])]),
        ], active=False),
        node("got", rect(0, -115, 220, 56), [img("#00000080", "common/panel", False, True)],
             [node("Label", None, [text(26, "#9fb0c8ff", key="LEAGUE_CLAIMED")])], active=False),
        node("details_btn", rect(110, 120, 40, 40), [img("#4a6ea8ff", "widgets/button", True, True), {"kind": "Button"}]),
    ]),
])
save("League/ILTrophyRewardCellView.json", road_cell)

dan_cell = node("ILLeagueDanView", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [0, 0], "size": [520, 150]}, None, [
    node("bg", rect(0, 0, 500, 136), [img("#334466ff", "common/panel", False, True)]),
    rank_icon("UIRankIcon", -180, 0, 110),
    label("txt_tittle", rect(80, 25, 300, 50), size=32, align="MiddleLeft"),
    label("TextRe", rect(80, -25, 300, 40), size=26, color="#ffd54aff", align="MiddleLeft"),
])
save("League/ILLeagueDanView.json", dan_cell)

league = node("ILLeagueUI", None, [{"kind": "CanvasGroup"}], [
    node("bg", None, [img("#121c2cff", raycast=True)]),
    node("root", None, None, [
        label("title", rect(-390, -60, 500, 80, (0.5, 1)), size=48, color="#ffd54aff", key="HALL_LEAGUE"),
        copy.deepcopy(BAR),
        exit_btn(),
        rank_icon("UIRankIcon", -620, 260, 200, raycast=True),
        label("league_name", rect(-620, 130, 400, 56), size=38, color="#ffe9a0ff"),
        node("league_trophy_num_bg", rect(-620, 70, 320, 56), [img("#00000080", "common/panel", False, True)], [
            node("TextRe", None, [text(32)]),
        ]),
        node("ScrollView", rect(250, -40, 1320, 660), [
            img("#00000030"), {"kind": "RectMask2D"},
            {"kind": "ScrollRect", "horizontal": True, "vertical": False, "content": "content"}], [
            node("content", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [0, 0], "size": [1500, 640]},
                 [{"kind": "HorizontalLayout", "spacing": 0, "childAlignment": "UpperLeft"}, {"kind": "ContentSizeFitter", "width": True}]),
        ]),
        # The compact progress towards the next trophy reward.
        node("ILLeagueRankView", rect(-620, -10, 380, 90), [img("#00000080", "common/panel", False, True)], [
            node("pro_bg", rect(-24, -6.5, 260, 36), [img("#1b2636ff", "common/panel", False, True)], [
                node("progress_bar", None, [dict(img("#e0a93aff"), type="filled", fillMethod="horizontal", fillAmount=0)]),
                node("tnum", None, [text(26)]),
            ]),
            node("reward_parent", rect(150, 0, 70, 70), None, [
                node("reward", None, [dict(img("#ffffffff", "battle/goldCurrency"), preserveAspect=True)]),
                node("point", rect(28, 28, 22, 22), [img("#e23b3bff", "battle/dot")]),
            ]),
        ]),
        button("BtnOK", rect(-620, -300, 320, 100), "#3aa35bff", [node("Label", None, [text(34, key="LEAGUE_CLAIM_ALL"), outline()])]),
        node("danPanel", None, [{"kind": "Canvas"}] if False else None, [
            node("close", None, None, [
                button("btn_open", rect(-620, -420, 320, 80), "#4a6ea8ff", [node("Label", None, [text(30, key="LEAGUE_DANS"), outline()])]),
            ]),
            node("open", None, None, [
                node("shade", None, [img("#000000a0", raycast=True)]),
                node("panel", {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "position": [-70, 0], "size": [560, 900]},
                     [img("#1b2a40ff", "common/panel", False, True)], [
                    label("title", rect(0, 400, 500, 60), size=40, color="#ffd54aff", key="LEAGUE_DANS"),
                    node("ScrollView", rect(0, -40, 540, 780), [
                        {"kind": "RectMask2D"},
                        {"kind": "ScrollRect", "horizontal": False, "vertical": True, "content": "content"}], [
                        node("content", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [10, 0], "size": [520, 780]},
                             [{"kind": "VerticalLayout", "spacing": 6}, {"kind": "ContentSizeFitter", "height": True}]),
                    ]),
                ]),
                button("btn_close", rect(-235, 400, 90, 80), "#c84a3aff", [node("Label", None, [text(40, raw="X")])]),
            ], active=False),
        ]),
    ]),
])
save("League/ILLeagueUI.json", league)

# The season popup, opened from the league window's badge.
season = node("ILLeagueOpenUI", None, [{"kind": "CanvasGroup"}], [
    node("bg", None, [img("#000000b0", raycast=True)]),
    node("root", None, None, [
        node("panel", rect(0, 0, 720, 520), [img("#1b2636f0", "common/panel", True, True)]),
        node("icon", rect(0, 60, 240, 240), [dict(img("#ffffffff", "battle/item_seasonMedalType"), preserveAspect=True)]),
        label("season_name_txt", rect(0, -110, 640, 70), size=40, color="#ffd54aff", key="LEAGUE_SEASON_OPEN"),
        button("close_btn", rect(0, -200, 260, 84), "#3aa35bff", [node("Label", None, [text(34, key="MENU_OK")])]),
    ]),
])
save("League/ILLeagueOpenUI.json", season)

# ---- the first top-up offer
first = node("ILFirstTopUpUI", None, [{"kind": "CanvasGroup"}], [
    node("mask", None, [img("#000000c0", raycast=True)]),
    node("root", None, None, [
        node("bg", rect(0, 0, 1500, 800), [img("#3a2448ff", "common/panel", False, True)]),
        glow("Effect_UI_ILFirstTopUpUI", rect(0, 300, 900, 110), "#ffd54a30"),
        label("title", rect(0, 320, 900, 80), size=52, color="#ffd54aff", key="FIRSTCHARGE_UI_01"),
        label("title2", rect(0, 220, 1200, 60), size=34, color="#ffe9a0ff"),
        button("closebtn", rect(690, 340, 90, 80), "#c84a3aff", [node("Label", None, [text(40, raw="X")])]),
        node("items", rect(0, 10, 1400, 260), None, [
            node("item%d" % (i + 1), rect(-520 + i * 260, 0, 200, 200), [img("#ffd54a40")], [cell("ILCompoundItemView", 0, 0, 180)])
            for i in range(5)
        ]),
        button("buyBtn", rect(0, -260, 420, 120), "#3aa35bff", [node("TextRe", None, [text(42), outline()])]),
    ]),
])
save("FirstTopUp/ILFirstTopUpUI.json", first)

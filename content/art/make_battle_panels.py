#!/usr/bin/env python3
"""Writes the battle HUD's window panels (content/ui/Battle/*.json): the battle window with its top bar,
mode counters, kill feed, ranking, controls, tips, treasures, powerup banners and bottom bar, and the
death, respawn, pause, count-down, round-title, part-drop, rookie-tip and safety-tip dialogs. The layout
is for a landscape screen 1080 units high (the canvas matches the height), anchored to the edges so it
holds from 4:3 to 21:9. Standard library only. The generators are the panels' source (the
BattlePanelsGenerated test holds the files to their output): change a layout here, run it again, then look
at the panels with `drakmoor ui-preview`."""

import json
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "ui" / "Battle"

WHITE = "#ffffffff"
DARK = "#101622cc"
GOLD = "#ffd34aff"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None, stretch=False):
    if stretch:
        return {"stretch": True, "size": list(size) if size != (100, 100) else [0, 0]}
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "position": list(pos), "size": list(size)}
    r["pivot"] = list(pivot if pivot is not None else anchor)
    return r


def centred(pos, size):
    """A rect on the parent's centre, its pivot left to the loader's default."""
    return {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "position": list(pos), "size": list(size)}


def node(name, r=None, widgets=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["rect"] = r if r is not None else rect(stretch=True)
    if widgets:
        n["widgets"] = widgets
    if children:
        n["children"] = children
    return n


def image(sprite=None, color=WHITE, raycast=False, **extra):
    w = {"kind": "ImageRe", "color": color, "raycast": raycast}
    if sprite:
        w["sprite"] = "battle/" + sprite if "/" not in sprite else sprite
    w.update(extra)
    return w


def text(value=None, key=None, size=34, color=WHITE, align="MiddleCenter", **extra):
    w = {"kind": "TextRe", "size": size, "color": color, "align": align, "raycast": False}
    if key:
        w["key"] = key
    if value is not None:
        w["text"] = value
    w.update(extra)
    return w


def outline(color="#000000cc", width=2):
    return {"kind": "TextOutline", "color": color, "width": width}


def label(name, r, value=None, key=None, size=34, color=WHITE, align="MiddleCenter", active=True):
    return node(name, r, [text(value, key, size, color, align), outline()], active=active)


def button(name, r, sprite, color=WHITE, children=None, active=True, **extra):
    b = {"kind": "ButtonRe", "clickAudio": ""}
    b.update(extra)
    return node(name, r, [image(sprite, color, True, type="sliced" if sprite == "round_white" else "simple"), b],
                children, active)


def panel_bg(name="bg", r=None, color=DARK):
    return node(name, r or rect(stretch=True), [image("round_white", color, type="sliced")])


def write(name, tree):
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / (name + ".json")).write_text(json.dumps(tree, indent=1, ensure_ascii=False) + "\n")


# ---- The battle window ----

def top_system():
    bars = [node("w%d" % i, rect((0, 0.5), (8 + i * 13, 0), (10, 22), (0, 0.5)), [image("battery_bar")]) for i in range(4)]
    wifis = [node("w%d" % i, rect((0.5, 0.5), (0, 0), (48, 40)), [image("wifi_%d" % i)]) for i in range(3)]
    return node("System", rect((1, 1), (-24, -18), (400, 76), (1, 1)), children=[
        panel_bg(),
        node("battery", rect((0, 0.5), (20, 0), (72, 36), (0, 0.5)), [image("battery_frame")], bars),
        node("wifi", rect((0, 0.5), (112, 2), (48, 40), (0, 0.5)), children=wifis),
        node("Ping", rect((0, 0.5), (168, 0), (90, 40), (0, 0.5)),
             [{"kind": "PinCounter", "ping": "value", "decorate": "unit"}],
             [label("value", rect((0, 0.5), (0, 0), (52, 40), (0, 0.5)), "", size=28, align="MiddleRight"),
              label("unit", rect((1, 0.5), (6, 0), (44, 40), (1, 0.5)), "ms", size=22, align="MiddleLeft")]),
        button("QuitBtn", rect((1, 0.5), (-82, 0), (64, 64), (1, 0.5)), "btn_quit"),
        button("PauseButton", rect((1, 0.5), (-8, 0), (64, 64), (1, 0.5)), "btn_pause"),
    ])


def counter(name, x, icon, value, w=170):
    return node(name + "Group", rect((0.5, 0.5), (x, 0), (w, 64)), children=[
        node("icon", rect((0, 0.5), (0, 0), (52, 52), (0, 0.5)), [image(icon)]),
        label(name, rect((0, 0.5), (58, 0), (w - 58, 60), (0, 0.5)), value, size=38, align="MiddleLeft"),
    ])


def modules():
    top = rect((0.5, 1), (0, -18), (560, 96), (0.5, 1))
    koth = node("KingOfTheHillView", top, [{"kind": "UIMatchTopKingOfHillModule", "count": "alive/count",
                                            "score": "score/count"}], [
        panel_bg(),
        node("alive", rect((0.25, 0.5), (0, 0), (260, 90)), children=[
            label("caption", rect((0.5, 1), (0, -4), (260, 30), (0.5, 1)), key="HUD_ALIVE", size=22, color="#c8d2e6ff"),
            label("count", rect((0.5, 0), (0, 4), (260, 56), (0.5, 0)), "0/0", size=44)]),
        node("score", rect((0.75, 0.5), (0, 0), (260, 90)), children=[
            label("caption", rect((0.5, 1), (0, -4), (260, 30), (0.5, 1)), key="HUD_SCORE", size=22, color="#c8d2e6ff"),
            label("count", rect((0.5, 0), (0, 4), (260, 56), (0.5, 0)), "0", size=44, color=GOLD)]),
    ], active=False)
    breakthrough = node("BreakthroughView", top, [{"kind": "UIMatchTopBreakthroughModule", "round": "round",
                                                   "monsters": "monstersGroup/monsters", "gold": "goldGroup/gold",
                                                   "goldIcon": "goldGroup/icon"}], [
        panel_bg(),
        label("round", rect((0, 0.5), (24, 0), (140, 60), (0, 0.5)), "1/1", size=42, color=GOLD),
        counter("monsters", 30, "monster_skull", "x0"),
        counter("gold", 190, "goldCurrency", "0"),
    ], active=False)
    side = lambda color, x, prefix: node(prefix, rect((0.5, 0.5), (x, 0), (160, 84)), [
        image("round_white", color, type="sliced"), {"kind": "FadeGroup"},
        {"kind": "FadeScale", "from": [1.35, 1.35, 1], "to": [1, 1, 1], "fadeInDuration": 0.35,
         "fadeInMethod": "OutBack"}], [
        label("score", rect(stretch=True), "0", size=50),
        node("warning", rect(stretch=True, size=(16, 16)), [image("round_white", "#ffd34a99", type="sliced"),
                                                           {"kind": "Blink", "blinking": True, "rate": 0.35}],
             active=False)])
    loot = node("LootExpView", top, [{"kind": "UIMatchTopDeathLootModule", "blueAnim": "blue", "blueScore": "blue/score",
                                      "blueWarning": "blue/warning", "redAnim": "red", "redScore": "red/score",
                                      "redWarning": "red/warning", "target": "target/value"}], [
        side("#2f6fd8e6", -180, "blue"),
        node("target", rect((0.5, 0.5), (0, 0), (160, 84)), children=[
            panel_bg(),
            label("caption", rect((0.5, 1), (0, -2), (160, 28), (0.5, 1)), key="HUD_TARGET", size=20, color="#c8d2e6ff"),
            label("value", rect((0.5, 0), (0, 2), (160, 54), (0.5, 0)), "0", size=40, color=GOLD)]),
        side("#d8402fe6", 180, "red"),
    ], active=False)
    challenge = node("ChallengeView", rect((0.5, 1), (0, -18), (260, 90), (0.5, 1)),
                     [{"kind": "UIMatchTopChallengeModule", "time": "time"}],
                     [panel_bg(), label("time", rect(stretch=True), "00:00", size=52)], active=False)
    treasure = node("TreasureZoneView", top, [{"kind": "UIMatchTopTreasureZoneView", "time": "time",
                                               "damage": "damageGroup/damage", "groupAnim": "wave",
                                               "group": "wave/number"}], [
        panel_bg(),
        label("time", rect((0, 0.5), (24, 0), (150, 60), (0, 0.5)), "00:00", size=42),
        counter("damage", 20, "btn_melee", "0", 200),
        node("wave", rect((1, 0.5), (-20, 0), (120, 70), (1, 0.5)), [
            image("round_white", "#ffd34a40", type="sliced"), {"kind": "FadeGroup"},
            {"kind": "FadeScale", "from": [1.5, 1.5, 1], "to": [1, 1, 1], "fadeInDuration": 0.4, "fadeInMethod": "OutBack"}],
             [label("caption", rect((0.5, 1), (0, -2), (120, 26), (0.5, 1)), key="HUD_WAVE", size=20),
              label("number", rect((0.5, 0), (0, 2), (120, 44), (0.5, 0)), "0", size=36, color=GOLD)]),
    ], active=False)
    return [koth, breakthrough, loot, challenge, treasure]


def kill_feed():
    def side(prefix, x):
        return [
            node(prefix + "_bg", rect((0, 0.5), (x, 0), (270, 56), (0, 0.5)), [image("battleBase_killer_blue", type="sliced")]),
            node(prefix + "_icon", rect((0, 0.5), (x + 6, 0), (46, 46), (0, 0.5)), [image("icon_ash")]),
            node(prefix + "_name_bg", rect((0, 0.5), (x + 58, 0), (204, 40), (0, 0.5)),
                 [image("round_white", "#00000066", type="sliced")]),
            label(prefix + "_name", rect((0, 0.5), (x + 64, 0), (194, 40), (0, 0.5)), "", size=26, align="MiddleLeft"),
        ]
    cell = node("template", rect((0, 1), (0, 0), (600, 56), (0, 1)),
                [{"kind": "UIKillInformationCell", "killerBg": "killer_bg", "killerIcon": "killer_icon",
                  "killerNameBg": "killer_name_bg", "killerName": "killer_name", "deadBg": "dead_bg",
                  "deadIcon": "dead_icon", "deadNameBg": "dead_name_bg", "deadName": "dead_name"}],
                side("killer", 0) + [node("arrow", rect((0.5, 0.5), (0, 0), (36, 36)),
                                          [image("feed_arrow"), {"kind": "UIArrow"}])]
                + side("dead", 330), active=False)
    return node("KillInformation", rect((1, 1), (-24, -110), (600, 184), (1, 1)),
                [{"kind": "VerticalLayout", "spacing": 8},
                 {"kind": "UIKillInformationPanel", "template": "template", "hideDelay": 3,
                  "teamColor": "#2f6fd8cc", "opponentColor": "#d8402fcc"}], [cell])


def ranking():
    def row(name, active=True):
        return node(name, rect((0, 1), (0, 0), (380, 46), (0, 1)),
                    [{"kind": "UIBattleScoreCell", "background": "bg", "rank": "rank", "name": "name", "score": "score"}],
                    [node("bg", rect(stretch=True), [image("round_white", "#00000073", type="sliced")]),
                     label("rank", rect((0, 0.5), (10, 0), (44, 40), (0, 0.5)), "1", size=30),
                     label("name", rect((0, 0.5), (62, 0), (220, 40), (0, 0.5)), "", size=28, align="MiddleLeft"),
                     label("score", rect((1, 0.5), (-12, 0), (80, 40), (1, 0.5)), "0", size=30, align="MiddleRight")],
                    active)
    return node("KillRankingList", rect((0, 1), (24, -18), (380, 220), (0, 1)),
                [{"kind": "UIBattleScoreRankingPanel", "group": "group", "self": "self", "rankNumber": 3,
                  "redColor": "#ff8070ff", "blueColor": "#8cc4ffff", "selfColor": "#ffd34aff",
                  "cellColor": "#00000073", "selfCellColor": "#5a4310b3"}],
                [node("group", rect((0, 1), (0, 0), (380, 160), (0, 1)),
                      [{"kind": "VerticalLayout", "spacing": 6}, {"kind": "ContentGroup", "template": "cell"}],
                      [row("cell", active=False)]),
                 dict(row("self"), rect=rect((0, 1), (0, -166), (380, 46), (0, 1)))],
                active=False)


def effect(name, r, sprite, color=WHITE, active=False):
    return node(name, r, [image(sprite, color), {"kind": "ParticlePlayData", "timeMax": 0.6}], active=active)


def input_view():
    move = node("MoveJoystick", rect((0, 0), (0, 0), (700, 620), (0, 0)),
                [image(None, "#00000000", True), {"kind": "Joystick", "maxRadius": 100, "dynamic": True}],
                [node("BackGround", rect((0, 0), (270, 250), (230, 230)), [image("joystick_ring", "#ffffffcc")],
                      [node("DirectionArrow", centred((0, 0), (0, 0)), [{"kind": "DirectionArrow"}],
                            [node("arrow", centred((140, 0), (44, 44)), [image("feed_arrow", "#ffffffcc")])]),
                       node("Handle", rect((0.5, 0.5), (0, 0), (112, 112)), [image("joystick_knob")])])])
    throw = node("ThrowJoystick", rect((1, 0), (-330, 270), (210, 210)),
                 [{"kind": "FireJoystick", "maxRadius": 100, "dynamic": False, "insideRadius": 20}],
                 [node("BackGround", rect(stretch=True), [image("joystick_ring", "#ffffff99")],
                       [node("Handle", rect((0.5, 0.5), (0, 0), (140, 140)), [image(None, "#00000000", True)],
                             [node("ImageRe", rect(stretch=True), [image("btn_throw")])])])])
    ultimate = node("PowerupJoystick", rect((1, 0), (-150, 470), (170, 170)),
                    [{"kind": "UltimateJoystick", "maxRadius": 100, "dynamic": False, "fill": "BackGround/fill",
                      "point": "BackGround/point"}],
                    [node("BackGround", rect(stretch=True), [image("joystick_ring", "#ffffff66")], [
                        node("fill", rect(stretch=True), [image("charge_ring", type="filled", fillAmount=0)]),
                        effect("Effect_UI_SkillButton_Clickable", rect(stretch=True, size=(30, 30)), "charge_ring",
                               "#ffe68a80"),
                        node("Handle", rect((0.5, 0.5), (0, 0), (130, 130)), [image("btn_ultimate", raycast=True)]),
                        node("point", rect((0.5, 1), (0, -6), (24, 24)), [image("dot", GOLD)], active=False)])])
    melee = button("MeleeButton", rect((1, 0), (-130, 160), (170, 170)), "btn_melee",
                   children=[node("Image", rect(stretch=True, size=(-40, -40)), [image(None, "#00000000")])])
    dash = button("DashButton", rect((1, 0), (-300, 80), (130, 130)), "btn_dash", longPress=True, pressDuration=0.35)
    cancel = node("CancelButton", rect((1, 0), (-225, 795), (150, 150), (0.5, 0.5)), [image("cancel")], active=False)
    return node("InputView", rect(stretch=True), [{"kind": "SafeAreaRect"}], [
        move, throw, ultimate, melee, dash, cancel,
        effect("Effect_UI_SkillButton_CdComplete", rect((1, 0), (-150, 470), (240, 240)), "charge_ring", GOLD),
        effect("Effect_UI_SkillButton_Click", rect((0.5, 0.5), (0, 0), (190, 190)), "joystick_ring", "#ffffffaa"),
    ])


def tip(name, r, key, active=False):
    return node(name, r, [image("bubble", type="sliced")],
                [label("text", rect(stretch=True, size=(-24, -24)), key=key, size=26, color="#3b2a10ff")], active)


def treasures():
    def treasure_view(name, size=96, active=True):
        stars = [node("s%d" % i, rect((0, 0.5), (i * 18, 0), (18, 18), (0, 0.5)), [image("stars01")]) for i in range(5)]
        return node(name, rect((0, 0.5), (0, 0), (size, size), (0, 0.5)), children=[
            node("quality", rect(stretch=True), [image("quality0", type="sliced")]),
            node("icon", rect(stretch=True, size=(-16, -16)), [image("treasure_lantern")]),
            node("star_parent", rect((0.5, 0), (0, 4), (90, 18), (0.5, 0)), [{"kind": "HudTemplate", "templates": ["s0"]}],
                 stars)], active=active)
    row = node("item", rect((0, 1), (0, 0), (736, 135), (0, 1)), children=[
        treasure_view("TreasureView", 110),
        label("TextRe", rect((0, 0.5), (130, 0), (590, 120), (0, 0.5)), "", size=24, align="MiddleLeft",
              color="#e6ecf5ff")], active=False)
    return node("Treasures", rect((0, 1), (24, -260), (120, 120), (0, 1)), children=[
        node("closed", rect(stretch=True)),
        treasure_view("TreasureView", 110),
        button("switch_btn", rect(stretch=True), None, "#00000000"),
        node("open", rect((0, 1), (0, 0), (760, 140), (0, 1)), children=[
            node("bg", rect((0, 1), (130, 0), (736, 135), (0, 1)),
                 [image("round_white", "#101622e6", type="sliced"), {"kind": "HudTemplate", "templates": ["item"]}],
                 [row]),
            button("close", rect((0, 1), (0, 0), (120, 120), (0, 1)), None, "#00000000")], active=False),
    ])


def badge(name="template_skill", active=False, size=84):
    return node(name, rect((0, 0.5), (0, 0), (size, size), (0, 0.5)), children=[
        node("background", rect(stretch=True), [image("skill_circle_bg_green")]),
        node("icon", rect(stretch=True, size=(-22, -22)), [image("skill_critical")]),
        node("level", rect((0.5, 0), (0, -6), (90, 30), (0.5, 0)),
             [text("", size=24, isImgText=True), outline()]),
    ], active=active)


def bottom_view():
    exp = node("EXP", rect((0.5, 1), (-40, 0), (600, 44), (0.5, 1)), children=[
        node("frame", rect(stretch=True), [image("round_white", "#00000099", type="sliced")]),
        node("progress", rect(stretch=True, size=(-8, -8)),
             [image(None, "#58c8ffff", type="filled", fillMethod="horizontal", fillAmount=0)]),
        label("level", rect((0, 0.5), (14, 0), (120, 40), (0, 0.5)), "Lv.1", size=28, align="MiddleLeft"),
        label("exp", rect((1, 0.5), (-14, 0), (200, 40), (1, 0.5)), "0/0", size=26, align="MiddleRight"),
    ])
    strip = node("GotSkillGroupView", rect((0.5, 0), (-40, 6), (640, 96), (0.5, 0)),
                 [image(None, "#00000000", True), {"kind": "ButtonRe", "clickAudio": ""}],
                 [node("group", rect((0.5, 0.5), (0, 0), (640, 96)),
                       [{"kind": "HorizontalLayout", "spacing": 18}, {"kind": "ContentSizeFitter", "width": True,
                                                                        "height": False},
                        {"kind": "HudTemplate", "templates": ["template_skill"]}],
                       [badge(), node("head", rect((0, 0.5), (0, 0), (40, 84), (0, 0.5)),
                                      [image("battle_choose_star", "#ffffffaa", preserveAspect=True)])],
                       active=False)])
    return node("BottomView", rect((0.5, 0), (0, 8), (720, 160), (0.5, 0)),
                [{"kind": "Canvas", "overrideSorting": True}], [exp, strip])


def banners():
    banner = node("template", rect((0, 0.5), (-325, -120), (520, 110), (0, 0.5)), children=[
        node("bg", rect(stretch=True), [image("round_white", "#101622d9", type="sliced")]),
        badge("template_skill", True, 90),
        label("name", rect((0, 0.5), (110, 0), (390, 80), (0, 0.5)), "", size=32, align="MiddleLeft"),
    ], active=False)
    return node("AttachedSkillView", rect((0, 0.5), (0, -40), (600, 400), (0, 0.5)),
                [{"kind": "HudTemplate", "templates": ["template"]}], [banner])


def battle_window():
    root = node("root", rect(stretch=True), children=[
        node("Flash", rect(stretch=True), [image(None, "#ff2a1a00"), {"kind": "FadeGroup"},
                                            {"kind": "FadeAlpha", "from": 0, "to": 0.4, "fadeInDuration": 0.08,
                                             "autoFadeOut": True, "fadeOutDelay": 0.05, "fadeOutDuration": 0.35}]),
        node("GuideFocusPoint", rect((0.5, 0.5), (0, 0), (10, 10))),
        input_view(),
        node("MatchTopView", rect(stretch=True), [{"kind": "SafeAreaRect"}],
             [top_system()] + modules() + [kill_feed(), ranking()]),
        treasures(),
        banners(),
        bottom_view(),
        node("TipView", rect(stretch=True), [{"kind": "Canvas", "overrideSorting": True}], [
            tip("tip_transf", rect((1, 0), (-335, 490), (300, 96)), "HUD_HOLD_THROW_TIP"),
            tip("utimate_tip_transf", rect((1, 0), (-150, 680), (300, 96)), "HUD_ULTIMATE_READY_TIP"),
        ]),
    ])
    write("BattleBaseUI", node("BattleBaseUI", rect(stretch=True), children=[root]))


# ---- Dialogs ----

def dialog(name, content, mask=True, backdrop=None):
    children = []
    if backdrop is not None:
        children.append(backdrop)
    elif mask:
        children.append(node("mask", rect(stretch=True), [image(None, "#00000099", True)]))
    children.append(node("root", rect(stretch=True), children=content))
    write(name, node(name, rect(stretch=True), children=children))


def death():
    dialog("DeathUI", [
        label("title", rect((0.5, 1), (0, -150), (900, 80), (0.5, 1)), key="HUD_DEATH_TITLE", size=56, color="#ff8070ff"),
        node("skill_parent", rect((0.5, 0), (0, 200), (900, 120), (0.5, 0))),
        node("GotSkillGroupView", rect((0.5, 0), (0, 200), (900, 96), (0.5, 0)),
             [image(None, "#00000000", True), {"kind": "ButtonRe", "clickAudio": ""}],
             [node("group", rect((0.5, 0.5), (0, 0), (900, 96)),
                   [{"kind": "HorizontalLayout", "spacing": 18}, {"kind": "ContentSizeFitter", "width": True, "height": False},
                    {"kind": "HudTemplate", "templates": ["template_skill"]}],
                   [badge(), node("head", rect((0, 0.5), (0, 0), (40, 84), (0, 0.5)),
                                  [image("battle_choose_star", "#ffffffaa", preserveAspect=True)])], active=False)]),
        button("btn_switchWatcher", rect((0.5, 0), (-180, 60), (300, 96), (0.5, 0)), "round_white", "#2f6fd8ff",
               [label("text", rect(stretch=True), key="HUD_WATCH_NEXT", size=34),
                # Greyed while there is no one else to watch.
                node("arrow", rect((1, 0.5), (-22, 0), (24, 24), (0.5, 0.5)),
                     [image("feed_arrow"),
                      {"kind": "UIArrow", "colorEnabled": WHITE, "colorDisabled": "#ffffff66",
                       "nudgeRightOn": "/root/btn_switchWatcher", "enabledBy": "/root/btn_switchWatcher"}])],
               active=False),
        button("btn_quit", rect((0.5, 0), (180, 60), (300, 96), (0.5, 0)), "round_white", "#8a2f25ff",
               [label("text", rect(stretch=True), key="HUD_LEAVE", size=34)]),
    ], mask=False)


def respawn():
    backdrop = node("bg", rect(stretch=True), [image(None, "#000000b3", True), {"kind": "ButtonRe", "clickAudio": ""}])
    dialog("RespawnUI", [
        node("panel", rect((0.5, 0.5), (0, 60), (640, 460)), [image("round_white", "#101622f2", type="sliced")]),
        label("title", rect((0.5, 0.5), (0, 240), (600, 70)), key="HUD_REVIVE_TITLE", size=48, color=GOLD),
        node("img_fill", rect((0.5, 0.5), (0, 70), (250, 250)), [image("charge_ring", type="filled", fillAmount=1)]),
        label("countdown", rect((0.5, 0.5), (0, 70), (250, 250)), "5", size=110),
        label("hint", rect((0.5, 0.5), (0, -90), (600, 40)), key="HUD_REVIVE_SKIP", size=26, color="#c8d2e6ff"),
        button("btn_ad", rect((0.5, 0.5), (0, -250), (380, 110)), "round_white", "#3fa14fff",
               [label("text", rect(stretch=True), key="HUD_REVIVE_AD", size=38)]),
    ], backdrop=backdrop)


def pause():
    def toggle(name, key, y):
        return button(name, rect((0.5, 0.5), (0, y), (520, 96)), "round_white", "#1d2638ff", [
            label("text", rect((0, 0.5), (30, 0), (360, 80), (0, 0.5)), key=key, size=36, align="MiddleLeft"),
            node("Checkmark", rect((1, 0.5), (-24, 0), (64, 64), (1, 0.5)), [image("pause_mosic_on")])])
    dialog("PauseUI", [
        node("panel", rect((0.5, 0.5), (0, 0), (640, 720)), [image("round_white", "#101622f2", type="sliced")]),
        label("title", rect((0.5, 0.5), (0, 290), (600, 80)), key="HUD_PAUSED", size=56, color=GOLD),
        button("btn_resume", rect((0.5, 0.5), (0, 150), (520, 110)), "round_white", "#3fa14fff",
               [label("text", rect(stretch=True), key="HUD_RESUME", size=40)]),
        toggle("btn_sfx", "HUD_SFX", 20),
        toggle("btn_mosic", "HUD_MUSIC", -96),
        button("btn_quit_match", rect((0.5, 0.5), (0, -250), (520, 110)), "round_white", "#8a2f25ff",
               [label("text", rect(stretch=True), key="HUD_QUIT_MATCH", size=40)]),
    ])


def count_down():
    dialog("CountDownUI", [
        label("TitleText", rect((0.5, 0.5), (0, 200), (1200, 120)), "", size=64, color=GOLD),
    ], backdrop=node("bg", rect(stretch=True), [image(None, "#00000066")], active=False))


def round_titles():
    # Above the middle of the screen, where the camera keeps the local hero and its name.
    dialog("RoundTitlesUI", [
        label("TitleText", rect((0.5, 0.5), (0, 300), (1400, 180)), "", size=120, color=GOLD, active=False),
        node("obj_warning", rect((0.5, 0.5), (0, 300), (1200, 220)), [image("round_white", "#8a1010d9", type="sliced")], [
            label("text", rect(stretch=True), key="HUD_BOSS_WARNING", size=110, color="#ffe0d0ff"),
            effect("Effect_UI_RoundTitlesUI", rect(stretch=True, size=(40, 40)), "round_white", "#ff404060", True)],
             active=False),
    ], mask=False)


def item_cell(where, active=True):
    """The battle's item cell (CompoundItemView): quality frame, icon or masked treasure icon, count, part
    level and treasure stars."""
    return node("CompoundItemView", where, active=active, children=[
        node("itemg", rect(stretch=True), children=[
            node("quality", rect(stretch=True), [image("quality0", type="sliced", raycast=True),
                                                 {"kind": "ButtonRe", "clickAudio": ""}]),
            node("gp0", rect(stretch=True), children=[
                node("icon", rect(stretch=True, size=(-24, -24)), [image("part_hat")]),
                node("iconmask", rect(stretch=True, size=(-24, -24)), children=[
                    node("mask1", rect(stretch=True), children=[
                        node("treasureIcon", rect(stretch=True), [image("treasure_lantern")])])], active=False),
                label("numtxt", rect((1, 0), (-8, 6), (130, 40), (1, 0)), "", size=28, align="LowerRight"),
                label("partLv", rect((0, 1), (8, -6), (130, 36), (0, 1)), "", size=26, align="UpperLeft"),
                node("star_parent", rect((0.5, 0), (0, 8), (120, 22), (0.5, 0)),
                     [{"kind": "HudTemplate", "templates": ["s0"]}],
                     [node("s%d" % i, rect((0, 0.5), (i * 24, 0), (22, 22), (0, 0.5)), [image("stars01")])
                      for i in range(5)], active=False)])])])


def drop_parts():
    cell = item_cell(rect((0, 0.5), (10, 0), (150, 150), (0, 0.5)))
    view = node("PartDropView", rect((0, 1), (140, -135), (520, 190), (0, 0.5)), children=[
        node("bg", rect(stretch=True), [image("round_white", "#101622e6", type="sliced")]),
        cell,
        label("caption", rect((0, 0.5), (180, 0), (320, 60), (0, 0.5)), key="HUD_PART_FOUND", size=34,
              align="MiddleLeft", color=GOLD),
    ], active=False)
    dialog("DropPartUI", [node("group", rect((0, 1), (0, -40), (700, 900), (0, 1)),
                                [{"kind": "HudTemplate", "templates": ["PartDropView"]}], [view])], mask=False)


def rookie_tip():
    # No backdrop: the tip points at a control of the dialog below, and the tap goes to that control.
    dialog("RookiePeriodTipUI", [
        node("arrow", rect((0.5, 0.5), (0, 0), (340, 150), (0.5, 0)), children=[
            node("bg", rect((0.5, 0), (0, 40), (340, 110), (0.5, 0)), [image("bubble", type="sliced")]),
            label("TextRe", rect((0.5, 0), (0, 50), (310, 90), (0.5, 0)), "", size=28, color="#3b2a10ff"),
            node("point", rect((0.5, 0), (0, 0), (48, 48), (0.5, 0)), [image("tip_arrow")])]),
    ], mask=False)


def tutorial_safe():
    dialog("TutorialSafeUI", [
        node("background", rect(stretch=True), [image(None, "#000000cc", True), {"kind": "ButtonRe", "clickAudio": ""}]),
        node("panel", rect((0.5, 0.5), (0, 0), (1100, 360)), [image("bubble", type="sliced")]),
        label("txt_tips", rect((0.5, 0.5), (0, 10), (1000, 300)), "", size=40, color="#3b2a10ff"),
        label("hint", rect((0.5, 0.5), (0, -230), (800, 50)), key="HUD_TAP_TO_GO_ON", size=28, color="#c8d2e6ff"),
    ], mask=False)


def main():
    battle_window()
    death()
    respawn()
    pause()
    count_down()
    round_titles()
    drop_parts()
    rookie_tip()
    tutorial_safe()
    print("battle panels written to", OUT)


if __name__ == "__main__":
    main()

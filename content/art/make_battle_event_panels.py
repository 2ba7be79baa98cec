#!/usr/bin/env python3
"""Writes the battle HUD's map-event panels (content/ui/Battle/): the powerup upgrade offer, the powerup
detail list, the lucky wheel, the encounter and the question, with the helpers of make_battle_panels.py.
Standard library only; look at them with `drakmoor ui-preview` after a change."""

from make_battle_panels import GOLD, button, dialog, effect, image, item_cell, label, node, rect

PANEL = "#101622f2"
BLUE = "#2f6fd8ff"
GREEN = "#3fa14fff"
RED = "#8a2f25ff"


def reward_entry(name="ChooseRewardView", size=(380, 470), pos=(0, 40)):
    """A series (or item) shown as an entry: frame and icon, name plate, description; BlueBtn2 takes it."""
    return node(name, rect((0.5, 0.5), pos, size), children=[
        node("frame", rect(stretch=True), [image("round_white", "#1b2438f2", type="sliced")]),
        node("btn", rect(stretch=True), [image(None, "#00000000", False), {"kind": "ButtonRe", "clickAudio": ""}]),
        node("skil", rect((0.5, 1), (0, -24), (150, 150), (0.5, 1)), [image("skill_circle_bg_green")],
             [node("icon", rect((0.5, 0.5), (0, 0), (110, 110)), [image("skill_attribute", preserveAspect=True)])]),
        item_cell(rect((0.5, 1), (0, -24), (150, 150), (0.5, 1)), active=False),
        node("name_bg", rect((0.5, 1), (0, -186), (340, 54), (0.5, 1)), [image("round_white", GREEN, type="sliced")],
             [label("name", rect(stretch=True), "", size=30)]),
        label("description", rect((0.5, 0), (0, 20), (340, 200), (0.5, 0)), "", size=24, color="#e6ecf6ff",
              align="UpperCenter"),
        button("BlueBtn2", rect((0.5, 0), (0, 24), (260, 88), (0.5, 0)), "round_white", BLUE,
               [label("text", rect(stretch=True), key="HUD_TAKE", size=34)], active=False),
        # The sweep over the entry, shown one step above the dialog when the entry is offered.
        effect("Effect_UI_EncounterUI_sweep", rect(stretch=True, size=(24, 24)), "round_white", "#ffe08a40"),
    ])


def powerup_upgrade():
    dialog("PowerupUpgradeUI", [
        node("panel", rect((0.5, 0.5), (0, 0), (720, 860)), [image("round_white", PANEL, type="sliced")]),
        label("title", rect((0.5, 0.5), (0, 360), (680, 80)), key="HUD_UPGRADE_TITLE", size=50, color=GOLD),
        reward_entry(pos=(0, 50)),
        button("refuse_btn", rect((0.5, 0.5), (-170, -320), (300, 100)), "round_white", RED,
               [label("text", rect(stretch=True), key="HUD_REFUSE", size=34)]),
        button("ads_btn", rect((0.5, 0.5), (170, -320), (300, 100)), "round_white", GREEN,
               [label("text", rect(stretch=True), key="HUD_AD_UPGRADE", size=34)]),
    ])


def skill_detail():
    item = node("item", rect((0.5, 1), (0, 0), (900, 110), (0.5, 1)), children=[
        node("bg", rect(stretch=True), [image("round_white", "#1b2438f2", type="sliced")]),
        node("background", rect((0, 0.5), (16, 0), (90, 90), (0, 0.5)), [image("skill_circle_bg_green")]),
        node("icon", rect((0, 0.5), (26, 0), (70, 70), (0, 0.5)), [image("skill_attribute", preserveAspect=True)]),
        label("Text", rect((0, 0.5), (130, 0), (620, 96), (0, 0.5)), "", size=26, color="#e6ecf6ff", align="MiddleLeft"),
        label("level", rect((1, 0.5), (-20, 0), (120, 60), (1, 0.5)), "", size=32, color=GOLD, align="MiddleRight"),
    ], active=False)
    dialog("SkillDetailUI", [
        node("panel", rect((0.5, 0.5), (0, 0), (1000, 960)), [image("round_white", PANEL, type="sliced")]),
        label("title", rect((0.5, 0.5), (0, 420), (900, 80)), key="HUD_POWERUPS", size=50, color=GOLD),
        node("ScrollView", rect((0.5, 0.5), (0, -30), (940, 800)),
             [{"kind": "ScrollRect", "horizontal": False, "vertical": True, "content": "Viewport/group",
               "viewport": "Viewport"}],
             [node("Viewport", rect(stretch=True), [{"kind": "RectMask2D"}], [
                 node("group", rect((0.5, 1), (0, 0), (940, 800), (0.5, 1)),
                      [{"kind": "VerticalLayout", "spacing": 8}, {"kind": "HudTemplate", "templates": ["item"]}],
                      [item])])]),
        button("btn_close", rect((0.5, 0.5), (450, 430), (80, 80)), "btn_quit"),
    ])


def turntable():
    cell = node("temp", rect((0.5, 0.5), (0, 0), (130, 130)), children=[
        node("rotate", rect(stretch=True), children=[
            node("bg", rect(stretch=True), [image("round_white", "#243150ff", type="sliced")]),
            node("item", rect(stretch=True), children=[
                node("icon", rect((0.5, 0.5), (0, 10), (80, 80)), [image("item_goldType", preserveAspect=True)]),
                label("txt_num", rect((0.5, 0), (0, 2), (120, 36), (0.5, 0)), "", size=26)], active=False),
            node("skill", rect(stretch=True), children=[
                node("icon", rect((0.5, 0.5), (0, 12), (78, 78)), [image("skill_attribute", preserveAspect=True)]),
                node("level", rect((0.5, 0), (0, 2), (120, 34), (0.5, 0)), children=[
                    node("cur_level", rect((0, 0.5), (6, 0), (44, 34), (0, 0.5)),
                         children=[label("TextRe", rect(stretch=True), "0", size=24)]),
                    label("arrow", rect((0.5, 0.5), (0, 0), (24, 34)), ">", size=22, color="#c8d2e6ff"),
                    node("next_level", rect((1, 0.5), (-6, 0), (44, 34), (1, 0.5)),
                         children=[label("TextRe", rect(stretch=True), "1", size=24, color="#7fe08aff")])])],
                 active=False)]),
        node("got", rect(stretch=True, size=(10, 10)), [image("round_white", "#ffd34a88", type="sliced")], active=False),
    ], active=False)
    got = node("tmep_gotreward", rect((0, 1), (0, 0), (360, 70), (0, 1)), children=[
        node("bg", rect(stretch=True), [image("round_white", "#1b2438f2", type="sliced")]),
        node("icon", rect((0, 0.5), (10, 0), (56, 56), (0, 0.5)), [image("skill_attribute", preserveAspect=True)]),
        label("txt_num", rect((0, 0.5), (80, 0), (270, 60), (0, 0.5)), "", size=28, align="MiddleLeft"),
    ], active=False)
    dialog("TurntableUI", [
        node("wheel", rect((0.5, 0.5), (-200, 20), (760, 760)), [image("joystick_ring", "#ffd34aff")]),
        node("disc", rect((0.5, 0.5), (-200, 20), (700, 700)), [image("joystick_knob", "#1b2438ee")]),
        node("cells", rect((0.5, 0.5), (-200, 20), (760, 760)), [{"kind": "HudTemplate", "templates": ["temp"]}], [cell]),
        node("pointer", rect((0.5, 0.5), (-200, 20), (70, 70)), [image("tip_arrow", "#ff5040ff")]),
        node("big_effect", rect((0.5, 0.5), (-200, 20), (800, 800)),
             [image("charge_ring", "#ffd34a66"), {"kind": "ParticlePlayData", "timeMax": 0.6}], active=False),
        node("count", rect((0.5, 0.5), (-200, 440), (300, 70)), children=[label("TextRe", rect(stretch=True), "x1", size=48, color=GOLD)]),
        label("title", rect((0.5, 0.5), (420, 400), (600, 80)), key="HUD_LUCKY_WHEEL", size=52, color=GOLD),
        node("gotrewards", rect((0.5, 0.5), (420, 120), (380, 420)),
             [{"kind": "VerticalLayout", "spacing": 10}, {"kind": "HudTemplate", "templates": ["tmep_gotreward"]}], [got]),
        node("btns", rect((0.5, 0.5), (420, -260), (380, 110)), children=[
            button("BtnOK", rect(stretch=True), "round_white", GREEN,
                   [label("TextRe", rect(stretch=True), key="LuckyWheel_Event_01", size=38)])]),
        button("cloe_btn", rect((0.5, 0.5), (760, 420), (80, 80)), "btn_quit"),
    ])


def encounter():
    dialog("EncounterUI", [
        node("panel", rect((0.5, 0.5), (0, 0), (1360, 900)), [image("round_white", PANEL, type="sliced")]),
        label("tittle", rect((0.5, 0.5), (0, 380), (1200, 80)), "", size=50, color=GOLD),
        label("description", rect((0.5, 0.5), (0, 300), (1200, 70)), "", size=30, color="#e6ecf6ff"),
        node("group", rect((0.5, 0.5), (0, 20), (1300, 470)),
             [{"kind": "HorizontalLayout", "spacing": 30},
              {"kind": "HudTemplate", "templates": ["EncounterRewardView"]}],
             [reward_entry("EncounterRewardView", (380, 470), (0, 0))]),
        node("btns", rect((0.5, 0.5), (0, -340), (1000, 110)), children=[
            node("normal_parent", rect(stretch=True), children=[
                button("normal_btn", rect((0.5, 0.5), (0, 0), (380, 100)), "round_white", GREEN,
                       [label("text", rect(stretch=True), key="HUD_TAKE_ALL", size=36)])], active=False),
            node("ads_parent", rect(stretch=True), children=[
                button("refuse_btn", rect((0.5, 0.5), (-220, 0), (380, 100)), "round_white", RED,
                       [label("text", rect(stretch=True), key="HUD_REFUSE", size=36)]),
                button("ads_btn", rect((0.5, 0.5), (220, 0), (380, 100)), "round_white", GREEN,
                       [label("text", rect(stretch=True), key="HUD_AD_TAKE_ALL", size=36)])], active=False),
            node("ads_all_parent", rect(stretch=True), active=False),
        ]),
    ])


def answer():
    option = button("answer", rect((0.5, 1), (0, 0), (900, 100), (0.5, 1)), "round_white", BLUE,
                    [label("TextRe", rect(stretch=True), "", size=34)], active=False)
    dialog("AnswerUI", [
        node("panel", rect((0.5, 0.5), (0, 0), (1100, 860)), [image("round_white", PANEL, type="sliced")]),
        label("tittle", rect((0.5, 0.5), (0, 350), (1000, 80)), "", size=50, color=GOLD),
        label("description", rect((0.5, 0.5), (0, 220), (1000, 160)), "", size=32, color="#e6ecf6ff"),
        node("group", rect((0.5, 0.5), (0, -150), (900, 480)),
             [{"kind": "VerticalLayout", "spacing": 20}, {"kind": "ContentGroup", "template": "answer"}], [option]),
    ])


def main():
    powerup_upgrade()
    skill_detail()
    turntable()
    encounter()
    answer()
    print("map-event panels written")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the battle HUD's powerup choice panels (content/ui/Battle/GainPowerupUI.json and
GainPowerupSmallUI.json) with the helpers of make_battle_panels.py. Standard library only; look at them
with `drakmoor ui-preview` after a change."""

from make_battle_panels import GOLD, button, dialog, effect, image, label, node, rect

CARD_W, CARD_H = 420, 600


def card(i):
    x = (i - 1) * (CARD_W + 40)
    return node(f"card{i}", rect((0.5, 0.5), (x, -10), (CARD_W, CARD_H)), children=[
        node("bg", rect(stretch=True), [image("round_white", "#1b2438f2", True, type="sliced"), {"kind": "ButtonRe", "clickAudio": ""}]),
        node("skil_bg", rect((0.5, 1), (0, -40), (170, 170), (0.5, 1)), [image("skill_circle_bg_green")]),
        node("icon", rect((0.5, 1), (0, -65), (120, 120), (0.5, 1)), [image("skill_attribute", preserveAspect=True)]),
        node("type_bg", rect((1, 1), (-20, -20), (64, 64), (1, 1)), [image("round_white", "#ffffff33", type="sliced")],
             [node("type_icon", rect((0.5, 0.5), (0, 0), (44, 44)), [image("battle_choose_star", preserveAspect=True)])]),
        label("name", rect((0.5, 1), (0, -230), (CARD_W - 40, 56), (0.5, 1)), "", size=38, color=GOLD),
        label("tag", rect((0.5, 1), (0, -288), (CARD_W - 40, 36), (0.5, 1)), "", size=26, color="#7fe08aff"),
        node("cur_level", rect((0.5, 1), (-60, -330), (90, 44), (0.5, 1)), children=[label("TextRe", rect(stretch=True), "0", size=32)]),
        label("arrow", rect((0.5, 1), (0, -330), (40, 44), (0.5, 1)), ">", size=32, color="#c8d2e6ff"),
        node("next_level", rect((0.5, 1), (60, -330), (90, 44), (0.5, 1)), children=[label("TextRe", rect(stretch=True), "1", size=32, color="#7fe08aff")]),
        label("description", rect((0.5, 0), (0, 30), (CARD_W - 50, 200), (0.5, 0)), "", size=26, color="#e6ecf6ff", align="UpperCenter"),
    ])


def gain_powerup():
    dialog("GainPowerupUI", [
        label("title", rect((0.5, 1), (0, -90), (1000, 80), (0.5, 1)), key="HUD_CHOOSE_POWERUP", size=56, color=GOLD),
        node("RandomSkills", rect((0.5, 0.5), (0, 50), (1400, CARD_H)), children=[card(i) for i in range(3)]),
        node("adv_parent", rect((0.5, 0), (0, 176), (900, 100), (0.5, 0)), children=[
            button("refuse_btn", rect((0.5, 0.5), (-220, 0), (380, 96)), "round_white", "#2f6fd8ff",
                   [label("text", rect(stretch=True), key="HUD_AD_REROLL", size=34)]),
            button("adv_btn", rect((0.5, 0.5), (220, 0), (380, 96)), "round_white", "#3fa14fff",
                   [label("text", rect(stretch=True), key="HUD_AD_ALL", size=34)]),
        ]),
    ])


def reel(i):
    x = (i - 1) * 420
    return node(f"reel{i}", rect((0.5, 0.5), (x, 0), (380, 560)), children=[
        node("frame", rect(stretch=True), [image("round_white", "#1b2438f2", type="sliced")]),
        node("cell", rect((0.5, 1), (0, -20), (340, 340), (0.5, 1)), children=[
            node("btn", rect(stretch=True), [image(None, "#00000000", False), {"kind": "ButtonRe", "clickAudio": ""}]),
            node("skil", rect((0.5, 1), (0, -10), (150, 150), (0.5, 1)), [image("skill_circle_bg_green")],
                 [node("icon", rect((0.5, 0.5), (0, 0), (110, 110)), [image("skill_attribute", preserveAspect=True)])]),
            node("name_bg", rect((0.5, 1), (0, -170), (320, 50), (0.5, 1)), [image("round_white", "#3fa14fff", type="sliced")],
                 [label("name", rect(stretch=True), "", size=30)]),
            label("description", rect((0.5, 0), (0, 0), (320, 110), (0.5, 0)), "", size=22, color="#e6ecf6ff", align="UpperCenter"),
            # The entry's sweep, which the reel keeps hidden.
            effect("Effect_UI_EncounterUI_sweep", rect(stretch=True, size=(24, 24)), "round_white", "#ffe08a40"),
        ]),
        # The cell's name plate names the series, rolling and stopped: the reel's own name line stays
        # hidden, so each card shows its title once.
        label("ability_name", rect((0.5, 0), (0, 150), (340, 44), (0.5, 0)), "", size=30, color=GOLD, active=False),
        label("tips", rect((0.5, 0), (0, 116), (340, 34), (0.5, 0)), "", size=24, color="#7fe08aff"),
        button("btn_choose", rect((0.5, 0), (0, 16), (260, 88), (0.5, 0)), "round_white", "#3fa14fff",
               [label("text", rect(stretch=True), key="HUD_TAKE", size=34)]),
    ])


def gain_powerup_small():
    dialog("GainPowerupSmallUI", [
        label("title", rect((0.5, 1), (0, -120), (1000, 70), (0.5, 1)), key="HUD_LEVEL_UP_CHOICE", size=48, color=GOLD),
        node("RandomPanel", rect((0.5, 0.5), (0, -20), (1300, 560)), children=[
            node("reels", rect(stretch=True), children=[reel(i) for i in range(3)]),
        ]),
    ], mask=False)


def main():
    gain_powerup()
    gain_powerup_small()
    print("powerup choice panels written")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The pictures of the icons the tables name: each skill, powerup, item, hero, treasure and part icon
as a motif of pictograms.py on a ground whose colour says its family (fire, frost, poison, the disc,
melee, dash, healing, ultimates, guard, kills, luck, stealth), with a corner mark where two share a
motif. A table icon with no row here stops the atlas generators, and no two rows may look alike.
Standard library only."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from pictograms import MOTIFS, Pic, icon, shade  # noqa: E402

GROUND = {
    "fire": (214, 84, 40, 255),
    "ice": (52, 150, 214, 255),
    "toxic": (92, 160, 52, 255),
    "disc": (60, 96, 200, 255),
    "melee": (178, 48, 56, 255),
    "dash": (30, 150, 140, 255),
    "heal": (210, 86, 140, 255),
    "ult": (128, 66, 196, 255),
    "guard": (100, 112, 134, 255),
    "kill": (96, 30, 44, 255),
    "luck": (206, 150, 30, 255),
    "stealth": (64, 64, 104, 255),
    "item": (74, 86, 112, 255),
}

# skill icon -> (motif, corner mark or None, family)
SKILLS = {
    "skill_movefaster": ("boot", None, "dash"),
    "skill_firedisc": ("disc", "flame", "fire"),
    "skill_slimedisc": ("disc", "drop", "toxic"),
    "skill_multidisc": ("spread3", None, "disc"),
    "skill_explosivedisc": ("disc", "burst", "fire"),
    "skill_ultimate_potshoot": ("pot", None, "ult"),
    "skill_toxic": ("bubbles", None, "toxic"),
    "skill_firedsic": ("flame", "disc", "fire"),
    "skill_damagedeepen": ("claws", None, "melee"),
    "skill_disc": ("disc", None, "disc"),
    "skill_discbounce": ("bounce", None, "disc"),
    "skill_discbouncedamage": ("bounce", "up", "disc"),
    "skill_dischitcount": ("disc", "count", "disc"),
    "skill_discmultipledamage": ("disc", "up", "disc"),
    "skill_discthroughactor": ("pierce", None, "disc"),
    "skill_controlleddisc": ("curve", None, "disc"),
    "skill_extradisc": ("disc", "plus", "disc"),
    "skill_forwardmulti": ("fanfwd", None, "disc"),
    "skill_ordermulti": ("row3", None, "disc"),
    "skill_backmulti": ("fanback", None, "disc"),
    "skill_crossmulti": ("cross4", None, "disc"),
    "skill_obliquemulti": ("diag", None, "disc"),
    "skill_hitmultimarbles": ("marbles", None, "disc"),
    "skill_sniper": ("target", None, "disc"),
    "skill_throwexpandhorizon": ("eye", None, "disc"),
    "skill_discthroughwall": ("wall", "disc", "disc"),
    "skill_parrydisc": ("parry", None, "guard"),
    "skill_throughwall": ("wall", "ghost", "stealth"),
    "skill_disguise": ("mask", None, "stealth"),
    "skill_teleportdisc": ("portal", "disc", "stealth"),
    "skill_attribute": ("stats", None, "luck"),
    "skill_recover": ("heart", "plus", "heal"),
    "skill_movespeeddamage": ("speed", "sword", "melee"),
    "skill_fullhpadddamage": ("heart", "up", "melee"),
    "skill_losshpexchangeattackspeed": ("heart_half", "bolt", "melee"),
    "skill_addskillattackdamage": ("book", "up", "luck"),
    "skill_freezdamageup": ("snowflake", "up", "ice"),
    "skill_drophighestprobability": ("clover", None, "luck"),
    "skill_seckill": ("skull", "bolt", "kill"),
    "skill_subtractfiredamage": ("flame", "down", "guard"),
    "skill_subtractfreezetime": ("clock", "snowflake", "ice"),
    "skill_spmaxpowerup": ("orb", "up", "ult"),
    "skill_attackskillupgrade": ("sword", "star", "luck"),
    "skill_survivalskillupgrade": ("heart", "star", "luck"),
    "skill_techniqueskillupgrade": ("gear", "star", "luck"),
    "skill_critical": ("crit", None, "melee"),
    "skill_backdamageup": ("back", "up", "melee"),
    "skill_leech": ("fang", "heart", "kill"),
    "skill_shrinkingbounds": ("converge", None, "guard"),
    "skill_subtractmeleedamage": ("shield", "sword", "guard"),
    "skill_subtractthrowdamage": ("shield", "disc", "guard"),
    "skill_dorderdeath": ("skull", "wall", "kill"),
    "skill_behitinvlunerable": ("shield", "clock", "guard"),
    "skill_counterdamage": ("counter", None, "melee"),
    "skill_revenge": ("counter", "skull", "kill"),
    "skill_outoffightcritical": ("crit", "clock", "stealth"),
    "skill_shield": ("shield", None, "guard"),
    "skill_rage": ("fist", "flame", "melee"),
    "skill_chargemeleebump": ("bump", "sword", "melee"),
    "skill_dashmovefaster": ("speed", "up", "dash"),
    "skill_dashsubtractdamage": ("speed", "shield", "dash"),
    "skill_dashstealth": ("ghost", "speed", "stealth"),
    "skill_dashinvlunerable": ("speed", "star", "dash"),
    "skill_bump": ("bump", None, "dash"),
    "skill_quickfreeze": ("snowflake", "bolt", "ice"),
    "skill_jumphitground": ("slam", None, "melee"),
    "skill_jumpdamageup": ("slam", "up", "melee"),
    "skill_dashstun": ("speed", "swirl", "dash"),
    "skill_triggeraction": ("gear", None, "luck"),
    "skill_dashthroughwalls": ("wall", "speed", "dash"),
    "skill_multiplemelee": ("swords2", None, "melee"),
    "skill_weak": ("sword", "down", "toxic"),
    "skill_stun": ("swirl", None, "luck"),
    "skill_slowdown": ("hourglass", None, "ice"),
    "skill_losssp": ("orb", "down", "ult"),
    "skill_criticalreturnhp": ("crit", "heart", "heal"),
    "skill_meleeruturnulimatesp": ("sword", "orb", "ult"),
    "skill_recoveraoe": ("aura", None, "heal"),
    "skill_killbomb": ("bomb", None, "kill"),
    "skill_killslowdown": ("skull", "hourglass", "kill"),
    "skill_killmovefaster": ("skull", "boot", "kill"),
    "skill_killreturnhp": ("skull", "heart", "kill"),
    "skill_killreturnusp": ("skull", "orb", "kill"),
    "skill_overexcited": ("bolt", None, "luck"),
    "skill_breakthroughreturnhp": ("heart", "flag", "heal"),
    "skill_ultimateattackspeeddamage": ("burst", "bolt", "ult"),
    "skill_ultimatenextdamage": ("burst", "up", "ult"),
    "skill_ultimatereturnhp": ("burst", "heart", "ult"),
    "skill_ultimate_jumpsmash": ("hammer", None, "ult"),
    "skill_ultimate_blackhole": ("blackhole", None, "ult"),
    "skill_ultimate_snowstorm": ("snowcloud", None, "ult"),
    "skill_ultimate_totem": ("totem", None, "ult"),
    "skill_ultimate_trap": ("trap", "star", "ult"),
    "skill_ultimate_amulet": ("amulet", "star", "ult"),
    "skill_ultimate_toxicpath": ("bubbles", "boot", "ult"),
    "skill_fireamulet": ("amulet", "flame", "fire"),
    "skill_thunderamulet": ("amulet", "bolt", "luck"),
    "skill_shieldamulet": ("amulet", "shield", "guard"),
    "skill_trap": ("trap", None, "guard"),
    "skill_stuntrap": ("trap", "swirl", "luck"),
    "skill_frozentrap": ("trap", "snowflake", "ice"),
    "skill_firetoxintrap": ("trap", "flame", "toxic"),
    "skill_doppelganger": ("twins", None, "stealth"),
}

# item, treasure and part icon -> (motif, corner mark or None, ground colour)
GOLD = (236, 176, 40, 255)
BLUE = (70, 150, 230, 255)
ITEMS = {
    "item_resourceType": ("ore", None, (112, 92, 72, 255)),
    "item_characterPiecesType": ("piece", None, (196, 110, 52, 255)),
    "item_characterType": ("frame", "star", (196, 110, 52, 255)),
    "item_chestType": ("chest", None, (150, 96, 52, 255)),
    "item_skillType": ("book", None, (108, 78, 170, 255)),
    "item_weaponsType": ("disc", "plus", (60, 96, 200, 255)),
    "item_gameModelType": ("gamepad", None, (52, 120, 150, 255)),
    "item_partType": ("hat", "plus", (90, 120, 70, 255)),
    "item_treasureType": ("lantern", "plus", (160, 110, 30, 255)),
    "item_slotLevelType": ("slot", None, (80, 96, 130, 255)),
    "item_treasurePiecesType": ("piece", "flame", (160, 110, 30, 255)),
    "item_commonType": ("bag", None, (120, 90, 60, 255)),
    "item_headIconType": ("frame", None, (70, 110, 170, 255)),
    "item_univeralCharacterFragType": ("shard", "star", (196, 110, 52, 255)),
    "item_universalPartFragType": ("shard", "hat", (90, 120, 70, 255)),
    "item_battleChestType": ("chest", "sword", (150, 60, 52, 255)),
    "item_seasonMedalType": ("medal", None, (180, 60, 70, 255)),
    "item_goldType": ("coins", None, (120, 86, 30, 255)),
    "item_diamondType": ("gem", None, (40, 96, 160, 255)),
    "item_treasureUpgradeType": ("gem", "up", (150, 90, 30, 255)),
    "item_univeralChrctFragType": ("shard", None, (196, 110, 52, 255)),
    "item_universalPrtFragType": ("shard", "gear", (90, 120, 70, 255)),
    "item_strengthType": ("bolt", None, (40, 150, 110, 255)),
    "item_battleChestScoreType": ("chest", "star", (150, 60, 52, 255)),
    "item_dailyVitalityType": ("flame", "clock", (200, 120, 30, 255)),
    "item_weekVitalityType": ("calendar", "flame", (200, 120, 30, 255)),
    "item_highTreasureUpgradeType": ("gem", "star", (140, 60, 160, 255)),
    "item_draw_card": ("card", None, (110, 60, 150, 255)),
    "treasure_lantern": ("lantern", None, (120, 80, 30, 255)),
    "goldCurrency": ("coin", None, None),
    "diamondCurrency": ("gem", None, None),
    "part_hat": ("hat", None, (70, 110, 60, 255)),
    "icon_part": ("hat", "gear", (70, 110, 60, 255)),
    "icon_league": ("medal", "up", (150, 60, 70, 255)),
    "icon_match": ("swords2", None, (176, 64, 48, 255)),
}

# The item motifs take their colour from the thing they show where it has one.
GLYPH = {"item_goldType": (250, 204, 60, 255), "item_diamondType": (120, 210, 255, 255),
         "item_treasureUpgradeType": (255, 210, 90, 255), "item_highTreasureUpgradeType": (230, 150, 255, 255),
         "item_univeralCharacterFragType": (255, 210, 150, 255), "item_univeralChrctFragType": (255, 180, 120, 255),
         "item_universalPartFragType": (190, 240, 150, 255), "item_universalPrtFragType": (160, 220, 120, 255),
         "item_seasonMedalType": (255, 214, 80, 255), "treasure_lantern": (255, 220, 120, 255),
         "goldCurrency": (250, 200, 40, 255), "diamondCurrency": (90, 190, 255, 255)}


def looks(name):
    """What the icon `name` shows: (motif, mark, ground, glyph colour, round)."""
    if name in SKILLS:
        motif, mark, family = SKILLS[name]
        return motif, mark, GROUND[family], (255, 255, 255, 255), True
    if name in ITEMS:
        motif, mark, ground = ITEMS[name]
        return motif, mark, ground, GLYPH.get(name, (255, 255, 255, 255)), False
    raise KeyError("no picture for the table icon '%s': give it a row in tools/art/table_icons.py" % name)


def check_unique(names):
    """Two icons of the tables never look alike."""
    seen = {}
    for name in names:
        key = looks(name)
        if key in seen:
            raise ValueError("the icons '%s' and '%s' would look alike" % (seen[key], name))
        seen[key] = name


def draw(name, size):
    motif, mark, ground, glyph, round_ = looks(name)
    if ground is None:
        # A currency is the thing itself, written inline beside numbers: no ground.
        p = Pic(size, size)
        MOTIFS[motif](p, size / 2.0, size / 2.0, size * 1.12, glyph, shade(glyph, 0.6))
        return p
    return icon(size, motif, ground, mark, round_, glyph)


__all__ = ["SKILLS", "ITEMS", "looks", "check_unique", "draw"]

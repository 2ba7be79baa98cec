#!/usr/bin/env python3
"""Writes the battle's sample effect templates, one per effect kind, into
content/assets/HotfixRes/Prefab/Effect/ParticleEffectBind/ (run it again after changing a look).
Each template is a ParticleEffectBind root with its ParticleSystem and a ParticleEmitter; the look
follows the kind's name: explosions burst, buffs and charges loop, fire is orange, ice is pale blue."""

import json
import sys
from pathlib import Path

# Kind number, member, template file (the battle's effect table).
KINDS = [
    (1, "DiscSpawn", "DiscSpawnPFX"), (2, "SpawnBurst", "SpawnBurstPFX"), (3, "GroundSlam", "GroundSlamPFX"),
    (4, "ShieldPop", "ShieldPopPFX"), (5, "Debris", "DebrisPFX2"), (6, "Splash", "WaterSplashPFX"),
    (7, "Splatter", "SplatterPFX"), (8, "OOBBurst", "OOBBurstPFX"), (9, "FireBurst", "FireBurstPFX"),
    (10, "Disarm", "DisarmPFX"), (12, "WaterBubbles", "WaterBubblesPFX"), (14, "SteamBurst", "SteamBurstPFX"),
    (15, "CrateSmash", "CrateSmashPFX"), (17, "SplashMini", "WaterSplashMiniPFX"),
    (19, "CloudPuff", "CloudPuffPFX"), (20, "CloudPuffMini", "CloudPuffMiniPFX"),
    (21, "DiscFloatingOnWater", "DiscFloatingOnWaterPFX"), (22, "DiscFloatingOnClouds", "DiscFloatingOnCloudsPFX"),
    (23, "SparkleBurst", "SparkleBurstPFX"), (24, "Teleport", "TeleportPFX"), (25, "Explosion", "ExplosionPFX"),
    (26, "ExplosionDebris", "ExplosionDebrisPFX"), (27, "ExplosionMini", "ExplosionMiniPFX"),
    (28, "ExplosionFire", "ExplosionFirePFX"), (29, "ExplosionFreeze", "ExplosionFreezePFX"),
    (30, "ExplosionFreezeMini", "ExplosionFreezeMiniPFX"), (31, "TeleportExit", "TeleportExitPFX"),
    (32, "DiscTrail", "DiscTrail"), (33, "DiscDropped", "Weapons_drop_tips"),
    (34, "ExplosionToxic", "ExplosionToxicPFX"), (35, "ExplosionToxicMini", "ExplosionToxicMiniPFX"),
    (36, "LevelUpgrade", "Effect_Buff_upgrade"), (37, "PlayerStun", "Effect_Buff_vertigo"),
    (38, "PlayerToxic", "Effect_Buff_poison"), (39, "PlayerRage", "Effect_Buff_anger"),
    (40, "PlayerCounterDamage", "Effect_Buff_ReturnDamage"), (41, "PlayerHitGround", "Effect_Skill_GroundFissure"),
    (42, "WeaponGlow", "Effect_Buff_WeaponGlow"), (43, "PlayerHitGroundFreeze", "Effect_Skill_GroundFissureFreeze"),
    (44, "PlayerHitGroundDamage", "Effect_Scene_TrapBoom_Vertigo"), (45, "RecoverAOE", "Effect_Skill_Recovery"),
    (46, "JumpCharge", "Effect_JumpCharge"), (47, "JumpMelee", "Effect_JumpMelee"),
    (48, "Effect_Skill_zhizhuwang", "Effect_Skill_zhizhuwang"), (49, "RenZu_Skill_GongQuan", "RenZu_Skill_GongQuan"),
    (50, "RenZu_Skill_Kaihuo", "RenZu_Skill_Kaihuo"), (51, "RenZu_Skill_XuLi", "RenZu_Skill_XuLi"),
    (52, "Effect_Lead_YaoZu_Skill_xuli", "Effect_Lead_YaoZu_Skill_xuli"),
    (53, "Effect_Lead_YaoZu_Skill_Boom", "Effect_Lead_YaoZu_Skill_Boom"),
    (56, "Effect_Lead_MoRenZhanShi_Chixu_WuYa", "Effect_Lead_MoRenZhanShi_Chixu_WuYa"),
    (57, "Effect_Lead_MoRenZhanShi_Skill_Chixu", "Effect_Lead_MoRenZhanShi_Skill_Chixu"),
    (58, "Effect_Lead_MoRenZhanShi_Skill_Xuli", "Effect_Lead_MoRenZhanShi_Skill_Xuli"),
    (59, "Effect_Lead_BingXueZu_Skill_Chixu", "Effect_Lead_BingXueZu_Skill_Chixu"),
    (60, "Effect_Lead_BingXueZu_Skill_Xui_Boom", "Effect_Lead_BingXueZu_Skill_Xui_Boom"),
    (61, "Effect_Lead_BingXueZu_Skill_Xuli", "Effect_Lead_BingXueZu_Skill_Xuli"),
    (62, "Effect_Lead_BanShen_Skill_Chixu", "Effect_Lead_BanShen_Skill_Chixu"),
    (63, "Effect_Lead_BanShen_Skill_Xuli", "Effect_Lead_BanShen_Skill_Xuli"),
    (64, "Effect_Lead_BanShen_Skill_Xuli_Boom", "Effect_Lead_BanShen_Skill_Xuli_Boom"),
    (65, "Effect_Lead_JingLing_Skill_Chixu", "Effect_Lead_JingLing_Skill_Chixu"),
    (66, "Effect_Lead_JingLing_Skill_Xuli", "Effect_Lead_JingLing_Skill_Xuli"),
    (67, "Effect_Lead_JingLing_Skill_Xuli_Boom", "Effect_Lead_JingLing_Skill_Xuli_Boom"),
    (68, "Effect_Lead_MoZu_Skill_Chixu", "Effect_Lead_MoZu_Skill_Chixu"),
    (69, "Effect_Lead_MoZu_Skill_Chixu_Boom", "Effect_Lead_MoZu_Skill_Chixu_Boom"),
    (70, "Effect_Lead_MoZu_Skill_Xuli", "Effect_Lead_MoZu_Skill_Xuli"),
    (71, "Effect_Lead_MoZu_Skill_Xuli_Boom", "Effect_Lead_MoZu_Skill_Xuli_Boom"),
    (72, "Effect_Lead_MoZu_Skill_Xuli_Boom_1", "Effect_Lead_MoZu_Skill_Xuli_Boom_1"),
    (73, "Effect_Buff_FireShield", "Effect_Buff_FireShield"), (74, "Effect_Hit_point", "Effect_Hit_point"),
    (75, "Effect_Monster_Die", "Effect_Monster_Die"), (76, "Effect_Monster_Die_Snow", "Effect_Monster_Die_Snow"),
]

# Effects the views name by their own template names.
NAMED = ["Skull", "DustTrail2", "DashTrail", "ImpactLine", "Ricochet", "MeleeTrail"]

FIRE = (1.0, 0.55, 0.15, 1.0)
ICE = (0.7, 0.9, 1.0, 1.0)
TOXIC = (0.5, 0.95, 0.25, 1.0)
WATER = (0.45, 0.7, 1.0, 0.9)
DUST = (0.85, 0.8, 0.7, 0.9)
GOLD = (1.0, 0.9, 0.4, 1.0)
WHITE = (1.0, 1.0, 1.0, 1.0)


def look(member):
    """The emitter settings and timing of a kind, from words in its name."""
    m = member.lower()
    e = {"shape": "Burst", "sprite": "fx_puff", "count": 10, "lifetime": 0.6, "speed": 4.0, "size": 0.5,
         "endSize": 0.15, "color": WHITE, "sortingOrder": 62}
    loop, duration, mode, quantity = False, 0.8, "None", 4
    if "explosion" in m:
        e.update(count=18, lifetime=0.7, speed=9.0, size=0.9, endSize=0.3, color=FIRE, lift=3.0, gravity=6.0)
        duration, quantity = 0.9, 6
        if "mini" in m:
            e.update(count=10, speed=5.0, size=0.6)
    if "fire" in m or "kaihuo" in m:
        e["color"] = FIRE
    if "freeze" in m or "bingxue" in m or "snow" in m or "ice" in m:
        e["color"] = ICE
    if "toxic" in m or "poison" in m:
        e["color"] = TOXIC
    if "splash" in m or "water" in m or "bubbles" in m:
        e.update(color=WATER, lift=4.0, gravity=14.0, speed=2.5)
    if "cloud" in m or "groundslam" in m or "debris" in m or "crate" in m or "dust" in m:
        e.update(color=DUST, speed=3.0, size=0.6, endSize=0.8)
        mode = "Dust"
    if "spark" in m or "hit_point" in m or "sparkle" in m or "upgrade" in m or "ricochet" in m:
        e.update(sprite="fx_spark", color=GOLD, count=8, speed=5.0, size=0.35, endSize=0.05, lifetime=0.4)
        duration = 0.5
    if "teleport" in m or "spawn" in m:
        e.update(shape="Ring", radius=0.3, color=(0.75, 0.55, 1.0, 1.0), count=16, speed=3.0)
    if "die" in m or "splatter" in m or "oob" in m or "skull" in m:
        e.update(count=14, speed=6.0, size=0.55, lift=2.0, gravity=8.0)
        if "snow" not in m:
            e["color"] = (0.55, 0.95, 0.45, 1.0) if "die" in m else (0.95, 0.35, 0.3, 1.0)
    # Lasting effects: auras, charges and the floating and trail markers loop until stopped.
    if ("buff" in m and "upgrade" not in m) or "player" in m and "hitground" not in m or "xuli" in m \
            or "chixu" in m or "floating" in m or "trail" in m or "glow" in m or "dropped" in m \
            or "gongquan" in m or "zhizhuwang" in m or m == "jumpcharge":
        loop = True
        e.update(shape="Orbit" if "chixu" not in m else "Rise", radius=0.7, count=8, speed=2.5, lifetime=0.9,
                 size=0.35, endSize=0.1, lift=0.0, gravity=0.0)
        if "trail" in m:
            e.update(shape="Rise", radius=0.15, speed=0.6, count=6, size=0.3, color=DUST)
        if "boom" in m:
            loop = False
    if "boom" in m or "hitground" in m or "jumpmelee" in m or "recover" in m or "shieldpop" in m:
        e.update(shape="Ring", radius=0.4, count=20, speed=7.0, size=0.6, endSize=0.2, lifetime=0.6)
        duration = 0.8
    if "recover" in m:
        e["color"] = (0.45, 1.0, 0.5, 1.0)
    if m == "dusttrail2":
        # A hero's footstep dust: the hero view emits its motes by hand, so the system makes none itself.
        loop = False
        e.update(shape="Burst", count=0, speed=1.2, size=0.35, endSize=0.5, lifetime=0.45, color=DUST)
        duration = 0.5
    if m == "meleetrail":
        # The swing: a fan of streaks sweeping round the hero's front.
        loop = False
        e.update(shape="Orbit", sprite="fx_spark", count=12, radius=1.0, spread=150.0, speed=7.0, lifetime=0.25,
                 size=0.45, endSize=0.1, lift=0.0, gravity=0.0, color=(1.0, 1.0, 0.95, 0.9))
        duration = 0.3
    if "impactline" in m:
        e.update(sprite="fx_spark", count=6, spread=40.0, speed=10.0, lifetime=0.25, size=0.4, color=WHITE)
        duration = 0.3
    return e, loop, duration, mode, quantity


def template(name, number, member):
    emitter, loop, duration, mode, quantity = look(member)
    bind = {"type": "ParticleEffectBind", "quantity": quantity, "pfxColor": mode, "recolorChildren": True}
    if number is not None:
        bind["effectType"] = number
    emitter = dict(emitter, type="ParticleEmitter")
    emitter["color"] = list(emitter["color"])
    system = {"type": "ParticleSystem", "duration": duration, "loop": loop, "startColor": [1, 1, 1, 1]}
    if member == "MeleeTrail":
        system.update(startLifetime=emitter["lifetime"], startDelay=0)
    components = [bind, system, emitter]
    if member == "ImpactLine":
        components.append({"type": "ImpactLine", "lineLifetime": duration})
    return {"name": name, "components": components}


def main(out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    for number, member, file in KINDS:
        (out / (file + ".prefab")).write_text(json.dumps(template(file, number, member), indent=1) + "\n")
    for name in NAMED:
        (out / (name + ".prefab")).write_text(json.dumps(template(name, None, name), indent=1) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else
         Path(__file__).resolve().parents[2] / "content/assets/HotfixRes/Prefab/Effect/ParticleEffectBind")

/*
 * Hands a battle its presentation by installing the art and the picture size into the context's
 * BattleView slot.
 */
#include "battle/view/scene/BattleViewInstall.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include "core/log/BDebug.h"

#include "assets/loader/AssetBundle.h"
#include "assets/loader/AssetObjects.h"

#include "battle/ability/BaseRunner.h"
#include "battle/ability/EffectActions.h"
#include "battle/actions/ActionServices.h"
#include "battle/combat/CombatServices.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/Entity.h"
#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/level/LevelServices.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/player/PlayerWorld.h"
#include "battle/view/camera/Camera3D.h"
#include "battle/view/color/ColorManager.h"
#include "battle/view/core/BattleReads.h"
#include "battle/view/decals/Decals.h"
#include "battle/view/effects/Billboard.h"
#include "battle/view/effects/ParticleEffects.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/entity/ActorAppear.h"
#include "battle/view/entity/CommonAppear.h"
#include "battle/view/entity/MonsterAppear.h"
#include "battle/view/entity/PlayerAppear.h"
#include "battle/view/entity/ProjectileAppear.h"
#include "battle/view/explosion/ExplosionApprarance.h"
#include "battle/view/hud/UIGameplayManager.h"
#include "battle/view/indicator/AreaIndicator.h"
#include "battle/view/scene/ArenaPainter.h"
#include "battle/view/scene/BattleView.h"
#include "battle/view/scene/Border.h"
#include "battle/view/scene/ViewComponents.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"
#include "battle/world/PlayerControl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace GamePlay
{

// The declaration's defaults, 960 by 720, apply when no size is passed. The art comes by value as
// a shared pointer, so a caller that keeps its own copy can use the same loaded art for several
// battles.
void InstallBattleView(BattleContext& context, std::shared_ptr<const ViewArt> art, int width, int height)
{
    // The view lives in the context's slot, so there is nothing to return for the caller to own;
    // code on the battle's thread reaches it through BattleView::Find. Moving the pointer hands
    // this share of the art on and leaves `art` empty after this line.
    context.Slot<BattleView>().Install(std::move(art), width, height);
}

}  // namespace GamePlay

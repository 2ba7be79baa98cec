#include "engine/scene/FrameTime.h"
#include "engine/scene/GameObject.h"

#include "battle/view/core/ViewEffectSource.h"
#include "battle/view/effects/ParticleEffects.h"
#include "ui/effects/EffectPlayer.h"
#include "ui/effects/ParticlePlayData.h"

#include "tests/battle/view/support/ViewFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace battle_view_test
{
namespace
{

using dm::engine::scene::GameObject;
using GamePlay::ParticleEmitter;
using Quillmere::Tool::EffectPlayer;
using Quillmere::Tool::ParticlePlayData;

// A one-second effect of the battle's art whose play data drives one of the battle's emitters.
const char* const kBurst = R"({
  "name": "Burst",
  "components": [{"type": "ParticlePlayData", "time_max": 1.0, "particleSystems": ["Sparks"]}],
  "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "duration": 1},
                                                 {"type": "ParticleEmitter", "count": 4, "lifetime": 0.5}]}]
})";

class ArtEffects : public ::testing::Test
{
protected:
    // A frame of `dt` seconds of real time, of which the battle counts `timeScale`.
    void Frame(float dt, float timeScale = 1.0f)
    {
        dm::engine::scene::FrameTime t;
        t.timeScale = timeScale;
        t.deltaTime = dt * timeScale;
        t.unscaledDeltaTime = dt;
        bench.now += static_cast<double>(dt);
        t.time = bench.now;
        t.unscaledTime = bench.now;
        t.realtimeSinceStartup = bench.now;
        bench.Services().Frame(t);
        bench.Services().EndFrame();
    }
    static ParticleEmitter* Sparks(GameObject& effect)
    {
        return effect.GetTransform().Find("Sparks")->GetGameObject().GetComponent<ParticleEmitter>();
    }

    ViewBench bench{{{"Fx/Burst", kBurst}}};
    GameObject* holder = &bench.Services().Scene().CreateGameObject({.name = "Holder"});
};

TEST_F(ArtEffects, AnEffectPlayerOnTheBattlesArtPlaysItsEffectsInTheViewSceneAndParksThem)
{
    EffectPlayer player(Quillmere::Tool::SourceOf(bench.Services()));
    player.Init();
    std::vector<std::string> done;
    auto burst = player.Play(
        "Fx/Burst", holder, [&](const std::string& p) { done.push_back(p); }, "burst", 1.0f, false, 0, 0);
    GameObject* instance = burst->_go.Get();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(&instance->GetWorld(), &bench.Services().Scene());
    EXPECT_EQ(instance->GetTransform().Parent(), &holder->GetTransform());
    ParticleEmitter* sparks = Sparks(*instance);
    ASSERT_NE(sparks, nullptr);
    Frame(0.1f);
    Frame(0.3f);
    EXPECT_GT(sparks->Age(), 0.0f);
    // A forced replay goes through inactive: the emitter starts again from its birth.
    burst->pedata->Play(true);
    EXPECT_FLOAT_EQ(sparks->Age(), 0.0f);
    for (int i = 0; i < 11; ++i)
    {
        Frame(0.1f);
        player.Tick();
    }
    EXPECT_EQ(done, (std::vector<std::string>{"burst"}));
    EXPECT_FALSE(instance->ActiveSelf());
    EXPECT_EQ(player.Playing(), 0u);
    // A name the art lacks makes no instance, and the next request of the first takes the parked copy.
    EXPECT_EQ(player.Play("Fx/Nowhere", holder)->_go.Get(), nullptr);
    EXPECT_EQ(player.Play("Fx/Burst", holder)->_go.Get(), instance);
    player.Destroy();
}

TEST_F(ArtEffects, OnRealTimeTheBattlesEmittersMoveWhileTheBattleStandsStill)
{
    GameObject* effect = bench.Services().Spawn("Fx/Burst", &holder->GetTransform(), {}, false);
    ASSERT_NE(effect, nullptr);
    auto* data = effect->GetComponent<ParticlePlayData>();
    data->SetIgnoreTimeScale(true);
    data->Play();
    Frame(0.3f, 0.0f);
    EXPECT_NEAR(Sparks(*effect)->Age(), 0.3f, 1e-4f);  // simulated from its start for the real time
}

}  // namespace
}  // namespace battle_view_test

#pragma once

#include "engine/loop/CoroutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include "core/pools/IPoolObject.h"

#include "battle/hud/core/HudListens.h"
#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"

#include <cstdint>
#include <string>

namespace GamePlay
{
class Actor;
}

namespace Quillmere::UI
{

/// The in-match level and experience bar of the battle window: "Lv.n", "exp/next" and a fill that
/// sweeps once per level gained (0.5 s of real time each) before it settles on the new share. Hidden in
/// matches without levels. Pooled.
class ExpView : public Quillmere::Resource::IPoolObject
{
public:
    static constexpr float kSweepSeconds = 0.5f;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<TextRe> txt_level;
    dm::engine::scene::Ref<TextRe> txt_exp;
    dm::engine::scene::Ref<ImageRe> img_progress;

    static GamePlay::Actor* mplayer();
    /// "12.5/40": the experience so far (no trailing zeros) over the next level's.
    static std::string ExpText(float exp, std::int32_t next);

    void Init(dm::engine::scene::Transform& transf);
    void Enter();
    void Hiding();
    void SetUI();
    void Freeze();
    void UnFreeze();
    void Cleanup() override;

    void RefreshExpProgress();
    void HandlerExpChangedEvent(std::int32_t levelsGained);

private:
    /// The level's texts; false without a hero or levels.
    bool Texts(float& share);
    dm::engine::loop::Routine IE_Progress(float from, float target, std::int32_t levels);

    HudListens listens_;
    dm::engine::loop::CoroutineId sweep_{};
};

}  // namespace Quillmere::UI

#pragma once

#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "core/pools/ILObject.h"

#include <cstdint>
#include <memory>

namespace Quillmere::UI
{

class ILCharacterData;

/// One hero's league trophies: the count against the next threshold, the league level and a progress
/// bar; after a battle the bar runs from the trophies before it to those after, level by level, 1.2 s a
/// level. Pooled by the windows that show it. Main thread.
class ILCharacterRankView : public Quillmere::Core::ILObject
{
public:
    static constexpr float kSegmentSeconds = 1.2f;

    ILCharacterRankView();
    ~ILCharacterRankView() override;

    void Init(dm::engine::scene::GameObject& transf);
    void SetContent(const ILCharacterData& hero);
    void SetEmpty();
    void SetGrowth(std::int64_t heroId, std::int32_t gained);
    void Cleanup() override;

    bool Animating() const;
    float Progress() const;

    /// The league level row id the trophies reach (1 below the first row), and the progress inside it
    /// (0 without a row, 1 at the top level).
    static std::int32_t GetCharacterLevelByTrophy(std::int32_t trophies);
    static float GetCharacterLevelProgress(std::int32_t trophies);

private:
    dm::engine::loop::Routine TrophyProgress(std::int32_t level, std::int32_t count, float progress);
    void SetBar(float fill);

    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_league_trophy;
    dm::engine::scene::Ref<dm::engine::ui::Image> img_league_progress;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_league_level;
    dm::engine::loop::CoroutineId growthIenmerator{};
    // Tells a running segment that the view was recycled or destroyed under it.
    std::shared_ptr<bool> alive_;
    bool animating_ = false;
};

}  // namespace Quillmere::UI

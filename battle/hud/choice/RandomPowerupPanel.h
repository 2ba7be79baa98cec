#pragma once

#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/WidgetRegistry.h"

#include "battle/hud/choice/ChooseSkillView.h"
#include "battle/world/RandomPowerupResult.h"
#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"
#include "ui/widgets/ButtonRe.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace GamePlay
{
class Actor;
}

namespace Quillmere::UI
{

/// One scroll of a reel: to `entry` in `seconds` (linear), then `wait` seconds before the next.
struct ReelScroll
{
    int entry = 0;
    float seconds = 0.0f;
    float wait = 0.0f;
};

/// How a reel of `count` entries rolls to `target` once its first pause is over, with
/// `speed` seconds as its basic unit; empty when it stops at once (one entry or none).
std::vector<ReelScroll> RollPlan(int count, int target, float speed);

/// One reel: rolls through the offer's entries, stops on its own series and then takes it when its
/// button is tapped. Waits run in real time (the battle may be paused).
class UIRandomPowerupLayout
{
public:
    float speed = 2.0f;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<TextRe> txt_tips;
    dm::engine::scene::Ref<TextRe> Txt_abilityName;
    dm::engine::scene::Ref<ButtonRe> btn_choose;
    ChooseRewardView entry;
    bool isShowing = false;
    int targetIndex = 0;
    RandomPowerupResult result;
    std::vector<const SkillSeriesCfg*> tables;
    /// Called with the reel's series when its button is tapped after it stopped.
    std::function<void(const SkillSeriesCfg&)> onChoose;

    void Init(dm::engine::scene::Transform& transf);
    /// Starts the reel; `firstWait` is the pause before the roll; a reel that does not roll stops on
    /// its series at once.
    void Show(const RandomPowerupResult& offer, int target, std::vector<const SkillSeriesCfg*> entries,
              float firstWait, bool roll = true);
    void OnClickCellClick();
    void OnComplete();
    void Hide();
    const SkillSeriesCfg* targetTable() const;
    /// The entry in the middle of the reel now.
    int Centred() const { return centred_; }

private:
    void Centre(int index);
    void Scroll(std::vector<ReelScroll> plan, std::size_t at);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int centred_ = 0;
};

/// The reels of the compact powerup dialog, one per offered series, under "reels" (reel k is child k).
class UIRandomPowerupPanel
{
public:
    static constexpr int RandomAbilityCount = 3;

    std::vector<std::unique_ptr<UIRandomPowerupLayout>> reels;
    std::vector<const SkillSeriesCfg*> resultList;
    /// Called with the series taken.
    std::function<void(const SkillSeriesCfg&)> onChoose;

    void Init(dm::engine::scene::Transform& parent);
    /// A new offer for the hero from its allowed series it may take now, drawn by the battle's offer
    /// stream; false when nothing can be offered. The reels' first pauses come from the HUD's source.
    bool RandomPowerups(const GamePlay::Actor& hero);
    /// An offer drawn elsewhere (out of `candidates`), the reels stopped on it at once: its pick is
    /// made already. False when empty.
    bool ShowDrawn(const GamePlay::Actor* hero, const std::vector<const SkillSeriesCfg*>& candidates,
                   const std::vector<const SkillSeriesCfg*>& offer);
    /// Those series (ids that are no enabled series skipped), without a recommendation.
    bool AssignPowerups(const std::vector<std::int32_t>& ids);
    /// Shows the offer over the entries: one reel per slot, the rest hidden.
    bool ShowOffer(const RandomPowerupResult& offer, const std::vector<const SkillSeriesCfg*>& entries,
                   bool roll = true);
    void Cleanup() { resultList.clear(); }
};

/// A small animated powerup icon of the reels' family: its animator hears "Show" and "Hide", its icon
/// shows a series. Nothing in the battle calls it; the scene's own events do.
class UIPowerupBarIconBind : public dm::engine::scene::Component
{
public:
    dm::engine::scene::Ref<dm::engine::render::Animator> anim;
    dm::engine::scene::Ref<ImageRe> img_background;
    dm::engine::scene::Ref<ImageRe> img_icon;

    void Show();
    void Hide();
    /// The icon of the series of that id (a series the table lacks leaves the icon as it is).
    void SetSkill(std::int32_t id);

    /// The panel kind: {"kind": "UIPowerupBarIconBind", "img_background": path, "img_icon": path,
    /// "controller": an animator controller (its parameters, states and transitions), "skill": a series
    /// id shown at once}. The animator is the node's own.
    static void Register(dm::engine::ui::WidgetRegistry& registry);
};

/// `offer` as indexes into `candidates` (a series not among them is left out), recommending the
/// first that matches the hero's label.
RandomPowerupResult OfferOf(const GamePlay::Actor* hero, const std::vector<const SkillSeriesCfg*>& candidates,
                            const std::vector<const SkillSeriesCfg*>& offer);
/// The series the hero may take now, in the order of `ids`.
std::vector<const SkillSeriesCfg*> Candidates(const GamePlay::Actor& hero,
                                              const std::vector<std::int32_t>& ids);
/// The series the hero may take now out of its own allowed series, in their order.
std::vector<const SkillSeriesCfg*> HeroCandidates(const GamePlay::Actor& hero);

}  // namespace Quillmere::UI

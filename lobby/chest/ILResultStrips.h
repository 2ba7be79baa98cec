#pragma once

#include "engine/loop/CoroutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "core/pools/ILObject.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/shop/inventory/ILItemData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// Where the battle-chest bar stands after a battle: "current/need", and the fill animating from
/// `start` to `target`. A chest completed on the way starts the fill from empty.
struct ChestProgress
{
    std::int32_t current = 0;
    std::int32_t need = 0;
    float start = 0.0F;
    float target = 0.0F;
    std::string Text() const { return std::to_string(current) + "/" + std::to_string(need); }
};

/// The result windows' battle-chest strip: the points a battle earned ("+n"), the points toward the
/// next chest and its bar; with no chest held, the time to the next chest instead. Main thread.
class ILBattleChestResultView : public Quillmere::Core::ILObject
{
public:
    static constexpr float kFillSeconds = 1.5F;

    void Init(dm::engine::scene::GameObject& transform);
    void SetContent(std::int32_t gotChestPoint);
    /// The no-chest display; true when it applied. The windows call it once a second.
    bool ChestCountDonw();
    void Cleanup() override;

    /// The bar for `total` points held after gaining `gained`, `need` to a chest. A `need` below 1 is
    /// refused by the tables' check; here it shows an empty bar rather than dividing by it.
    static ChestProgress Progress(std::int32_t total, std::int32_t gained, std::int32_t need);
    /// One frame of the fill: from the last value toward the target by t / 1.5 s.
    static float FillStep(float last, float target, float t);

private:
    dm::engine::loop::Routine IE_BattleChestProgress(float from, float to, std::shared_ptr<bool> alive);
    void StopAnimation();

    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_battleChest_jump;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_battleChest_progress;
    dm::engine::scene::Ref<dm::engine::ui::Image> img_progress_bar;
    std::optional<dm::engine::loop::CoroutineId> growthIenmerator;
    std::shared_ptr<bool> alive_;
};

/// One row of drop cells of a result's rewards: cell i shows drop groupIndex × rowCount + i, with its
/// "double" mark once doubled; cells past the list are hidden. Main thread.
class ILResultItemGroupView : public Quillmere::Core::ILObject
{
public:
    static constexpr std::string_view kCellPanel = "Common/ILCompoundItemView";
    static constexpr std::string_view kDoubleMark = "BattleResult/ILDoubleMark";

    void Init(dm::engine::scene::GameObject& transform, std::int32_t cells);
    void SetReward(const std::vector<ILDropData>& rows, std::int32_t groupIndex, std::int32_t rowCount,
                   bool isDouble);
    void Cleanup() override;

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> group;
    std::vector<std::unique_ptr<ILCompoundItemView>> views;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> cells_;
};

/// A result window's reward list: rows of `cellsPerRow` drop cells, one copy of the row panel
/// "BattleResult/ILResultItemGroupView" per row under the list, made on demand and reused. Main thread.
class ILResultRewardRows
{
public:
    static constexpr std::string_view ROW_TEMPLATE = "BattleResult/ILResultItemGroupView";

    /// Rows for `count` drops: the count over `cellsPerRow`, rounded up.
    static std::int32_t GroupCount(std::size_t count, std::int32_t cellsPerRow);

    /// Draws every row of `rows` under `list`; rows beyond the drops are hidden.
    void Draw(dm::engine::scene::GameObject* list, const std::vector<ILDropData>& rows,
              std::int32_t cellsPerRow, bool isDouble);
    void Cleanup();

private:
    std::vector<std::unique_ptr<ILResultItemGroupView>> views_;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> rowObjects_;
};

}  // namespace Quillmere::UI

#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/RectTransform.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILTipPlacement.h"
#include "lobby/treasures/ILTreasureData.h"

#include "generated/lobby/layout/ILPartTipsUINodes.h"
#include "generated/lobby/layout/ILTreasureDebrisTipsUINodes.h"
#include "generated/lobby/layout/ILTreasureTipsUINodes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ILPartCfg;
struct ILTreasureCfg;

namespace Quillmere::UI
{

/// Base of the equipment tips: a box "box" beside the pressed cell, placed on the next frames (a tip
/// opened this frame is laid out at the frame's end, so it is placed again once its canvas has its size)
/// at a height estimated from its counted cells. A press beside the box closes the tip. Main thread.
class ILEquipTip : public ILDialog
{
public:
    void Init(BaseWindowPtr win) override;
    void Tick() override;
    /// A tip is a top dialog: a press beside its box closes it there.
    void ClickMaskUI(dm::engine::ui::PointerEventData& evt) override;
    std::int32_t CellCount() const { return cellCount; }
    dm::engine::scene::Vector2 BoxPosition() const;

protected:
    /// The tip now shows `cells` counted cells for `target`: it is placed beside it on the next frames.
    void PlaceFor(dm::engine::ui::RectTransform* target, std::int32_t cells);
    /// Places the box beside `target_` in `canvas` (null while the tip has none).
    virtual void PlaceBox(dm::engine::ui::RectTransform* canvas) = 0;

    dm::engine::scene::Ref<dm::engine::ui::RectTransform> box;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> target_;
    float height_ = 0.0f;

private:
    std::int32_t cellCount = 0;
    int layoutPasses_ = 0;
};

/// The part tip, "Common/ILPartTipsUI", opened by a press on a part item: the part's cell, tier and
/// name, then its base properties (with its seat's slot bonus, and the change against the worn part),
/// one row per random property it may roll and its set's bonuses, beside the pressed cell. Main thread.
class ILPartTipsUI : public ILEquipTip, public ILPartTipsUINodes
{
public:
    static constexpr float BG_W = 604.0f;

    void Init(BaseWindowPtr win) override;
    void Destroy() override;
    /// `itemId` is the part's item (its linked id the "Part" row); anything else shows nothing.
    void SetTip(dm::engine::ui::RectTransform* target, int itemId);
    /// The random properties a part may roll: the largest count of its group's (count, weight) pairs.
    static std::size_t RandomRows(const ILPartCfg& part);

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    void PlaceBox(dm::engine::ui::RectTransform* canvas) override;

    /// The base, random and set sections, each with its own kept rows.
    EquipCells::Cells baseCells_, randomCells_, suitCells_;
};

/// The treasure tip, "Common/ILTreasureTipsUI": a treasure's cell, tier and name, the base and PvE
/// properties and the skill its row gives, beside the pressed cell. Main thread.
class ILTreasureTipsUI : public ILEquipTip, public ILTreasureTipsUINodes
{
public:
    static constexpr float BG_W = 795.0f;

    void Init(BaseWindowPtr win) override;
    void Destroy() override;
    void SetTip(dm::engine::ui::RectTransform* target, int itemId);

    /// The skill's description and the base and PvE rows of a treasure row; answers the counted cells.
    static std::int32_t FillProperties(dm::engine::scene::GameObject& head,
                                       dm::engine::scene::GameObject* rows, EquipCells::Cells& rowCells,
                                       const ILTreasureCfg& cfg);
    /// A PvE row's value: "+" and its flat value or its share in the general float form.
    static std::string PveValue(std::int32_t type, std::int32_t value);
    /// What "TREASURE_UI_29" gets for a PvE row: the property's name directly followed by its value.
    static std::string PveParam(std::string_view name, std::int32_t type, std::int32_t value);

    static void Define(dm::engine::module::ModuleDomain& domain);

protected:
    EquipCells::Cells rowCells;

private:
    void PlaceBox(dm::engine::ui::RectTransform* canvas) override;
};

/// The treasure piece tip, "Common/ILTreasureDebrisTipsUI": the piece's cell, name and a hint, then what the
/// treasure it makes holds, beside the pressed cell. Main thread.
class ILTreasureDebrisTipsUI : public ILTreasureTipsUI, private ILTreasureDebrisTipsUINodes
{
public:
    static constexpr std::string_view UINAME = "Common/ILTreasureDebrisTipsUI";

    void Init(BaseWindowPtr win) override;
    void Destroy() override;
    /// `itemId` is the piece; a piece no treasure lists shows nothing.
    void SetTip(dm::engine::ui::RectTransform* target, int itemId);
    const ILCompoundItemView* ItemCell() const { return item_.get(); }

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    std::unique_ptr<ILCompoundItemView> item_;
};

}  // namespace Quillmere::UI

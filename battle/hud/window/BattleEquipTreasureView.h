#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

#include "core/pools/IPoolObject.h"

#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"
#include "ui/widgets/ButtonRe.h"

#include "generated/tables/CoreRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// A treasure's tier frame, icon and stars. Pooled.
class TreasureView : public Quillmere::Resource::IPoolObject
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
    dm::engine::scene::Ref<ImageRe> quality;
    dm::engine::scene::Ref<ImageRe> icon;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> star_parent;
    std::int32_t treasureId = 0;
    std::vector<dm::engine::scene::Ref<ImageRe>> starPool;

    /// The sprite of star slot `slot` of a treasure at `star` of `slots` slots (its maximum `maxLevel`):
    /// the stars fill in two passes, "stars01" to "stars02" to "stars03".
    static std::string StarSprite(int slot, int star, int slots, int maxLevel);

    void Init(dm::engine::scene::Transform& t);
    void ShowTreasureInfo(const TreasureCfg& cfg, std::int32_t star);
    void SetShow(bool show);
    void Cleanup() override;
};

/// One row of the opened treasure list: the treasure and its powerup text.
class TreasureInfoView : public Quillmere::Resource::IPoolObject
{
public:
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> root;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> tview;
    dm::engine::scene::Ref<TextRe> txt_skill;
    std::shared_ptr<TreasureView> treasureview;

    void Init(dm::engine::scene::Transform& t);
    /// The entry is (treasure id, star level, powerup series id).
    void SetContent(const std::array<std::int32_t, 3>& entry, float x, float y);
    void SetActive(bool active);
    void Cleanup() override;
};

/// The local hero's equipped treasures in the battle window: closed, one treasure icon; opened, one row
/// per treasure with its powerup text. Pooled.
class BattleEquipTreasureView : public Quillmere::Resource::IPoolObject
{
public:
    static constexpr float CELL_HIGHT = 135.0f;
    static constexpr float kListWidth = 736.0f;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> obj_cloesed;
    dm::engine::scene::Ref<ButtonRe> btn_switch;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> obj_opening;
    dm::engine::scene::Ref<ButtonRe> btn_cloes;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> group;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> temp;
    std::shared_ptr<TreasureView> treasureview;
    std::vector<std::shared_ptr<TreasureInfoView>> treasureinfoviews;

    void Init(dm::engine::scene::Transform& t);
    void Enter();
    void SetUI();
    void OnClickCloseBtn();
    void OnClickSwitchBtn();
    void OnClickOpenBtn();
    void Freeze();
    void UnFreeze();
    void Hiding();
    void Cleanup() override;

private:
    void AddEvent();
    void RemoveEvent();
    /// The local hero's equipped treasures (none without a hero).
    static std::vector<std::array<std::int32_t, 3>> Equipped();

    bool hooked_ = false;
};

}  // namespace Quillmere::UI

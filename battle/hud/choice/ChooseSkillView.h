#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include "core/pools/IPoolObject.h"

#include "battle/hud/dialogs/CompoundItemView.h"
#include "ui/effects/ParticlePlayData.h"
#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"
#include "ui/widgets/ButtonRe.h"

#include "generated/tables/CoreRecords.h"

#include <functional>
#include <memory>
#include <string>

namespace Quillmere::UI
{

/// The level the local hero owns of a series (0 when not owned or without a hero).
int OwnedLevel(const SkillSeriesCfg& cfg);
/// The description a choice of the series gives: its next level's, or its first when not owned.
std::string ChoiceDescription(const SkillSeriesCfg& cfg);

/// One offered series as a card: icon and frame in the series' colour, its type badge, name, the
/// level owned and the level after the choice, the description and a tag line; the whole card is the
/// button.
class ChooseSkillView : public Quillmere::Resource::IPoolObject
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<ButtonRe> btn;
    dm::engine::scene::Ref<TextRe> txt_name;
    dm::engine::scene::Ref<ImageRe> img_icon_gear;
    dm::engine::scene::Ref<ImageRe> img_icon;
    dm::engine::scene::Ref<TextRe> txt_des;
    dm::engine::scene::Ref<ImageRe> img_type_bg;
    dm::engine::scene::Ref<ImageRe> img_type_icon;
    dm::engine::scene::Ref<TextRe> txt_cur_level;
    dm::engine::scene::Ref<TextRe> txt_next_level;
    dm::engine::scene::Ref<TextRe> txt_tag;
    std::function<void(const SkillSeriesCfg*)> _onclick;
    const SkillSeriesCfg* _cfg = nullptr;

    void Init(dm::engine::scene::Transform& transf, std::function<void(const SkillSeriesCfg*)> onclick);
    void SetContent(const SkillSeriesCfg* cfg, int recommendType);
    static std::string TagStr(int recommendType);
    void SetActive(bool active);
    void OnClick();
    void Cleanup() override;
};

/// A series (or an item) shown as an entry: frame and icon, a name plate in the series' colour and the
/// description. Used by the powerup reels and the upgrade and encounter dialogs.
class ChooseRewardView
{
public:
    ChooseRewardView() = default;
    ChooseRewardView(const ChooseRewardView&) = delete;
    ChooseRewardView& operator=(const ChooseRewardView&) = delete;
    /// The item cell goes back to its pool.
    ~ChooseRewardView();

    dm::engine::scene::Ref<ButtonRe> btn;
    dm::engine::scene::Ref<ImageRe> name_bg;
    dm::engine::scene::Ref<TextRe> name_txt;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> skill;
    dm::engine::scene::Ref<ImageRe> skill_bg;
    dm::engine::scene::Ref<ImageRe> skill_icon;
    dm::engine::scene::Ref<TextRe> des_txt;
    /// The item form's cell (the child "CompoundItemView"), from its pool.
    std::shared_ptr<CompoundItemView> itemview;
    /// The sweep over the entry.
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> pfx;

    void Init(dm::engine::scene::Transform& transf);
    /// Display only: the button does nothing.
    void SetContent(const SkillSeriesCfg* cfg);
    void SetSkill(const SkillSeriesCfg* cfg);
    /// The item form: the item cell (tap-for-tips as asked), a neutral name plate, the item's name and
    /// description.
    void SetItem(const ItemCfg& cfg, bool tips);
    /// The sweep shown or hidden; shown, it draws one step above the window of that sorting order.
    void SetPfxSort(bool show, int sortingOrder);
    const SkillSeriesCfg* Shown() const { return shown_; }

private:
    const SkillSeriesCfg* shown_ = nullptr;
};

}  // namespace Quillmere::UI

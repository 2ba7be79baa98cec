#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"

#include "ui/effects/EffectPlayer.h"
#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/widgets/ILCharacterView.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILSubscriber.h"
#include "lobby/heroes/ILPropertySet.h"

#include "generated/lobby/layout/ILCharacterIconNodes.h"
#include "generated/lobby/layout/ILCharacterObtainItemNodes.h"
#include "generated/lobby/layout/ILCharacterUINodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::UI
{

class ILCharacterData;
class ILCharacterUI;
struct ILPowerupData;

/// One cell of the hero list, made from the template "Character/ILCharacterIcon".
class ILCharacterIconView : public ILCharacterIconNodes
{
public:
    void Init(dm::engine::scene::GameObject& cell, ILCharacterUI& window);
    /// `order` is the window canvas's sorting order, the base of the cell's effect.
    void SetData(ILCharacterData& hero, int index, bool selected, int order,
                 Quillmere::Tool::EffectPlayer* player);
    /// The hero's cost state: 2 (not affordable) stops the cell's glow, any other starts it.
    void UpgardePoint(std::int32_t state);
    void SetShow(bool shown);
    void SetSelect(bool selected);
    void OnClickIcon();
    void PlayEffect();
    void StopEffect();
    void Destroy();

    dm::engine::scene::Ref<dm::engine::scene::GameObject> goview;
    Quillmere::Tool::EffectPlayer* effectPlayer = nullptr;
    Quillmere::Tool::EffectPlayer::Pojo effect;
    ILCharacterData* _data = nullptr;
    int _index = -1;
    int _order = 0;

private:
    ILCharacterUI* window_ = nullptr;
};

/// One of the four skill cells.
class ILCharacterUISkillView : public CharacterSkillNodes
{
public:
    void Init(dm::engine::scene::Transform& root, ILCharacterUI& window, int index);
    /// A null skill hides the cell (a hero row with fewer skills than cells).
    void SetData(const ILCharacterData& hero, const ILPowerupData* skill, bool isActiveSkill);
    void ClickViewHandler();
    void Destroy();
    dm::engine::ui::RectTransform* GetRootTransform() const;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> _root;
    int _index = 0;

private:
    ILCharacterUI* window_ = nullptr;
};

/// One row of the obtain-access panel, made from the template "Character/ILCharacterObtainItem".
class ILCharacterObtainView : public ILCharacterObtainItemNodes
{
public:
    void Init(dm::engine::scene::GameObject& row, ILCharacterUI& window, int index);
    void SetData(const ILCharacterData& hero, int index);
    void ClickViewHandler();
    void Destroy();

    dm::engine::scene::Ref<dm::engine::scene::GameObject> _root;
    int _index = 0;

private:
    ILCharacterUI* window_ = nullptr;
};

/// The hero gallery "Character/ILCharacterUI": every hero of the game, owned ones first, and the selected
/// hero's name, specialty, league rank, stars, four main properties with the next level's gain, skills
/// and the cost of its next step. From here a hero is selected, upgraded (the star-up dialog follows),
/// unlocked from pieces, tried or its trial reward collected. The selected hero stands on the role
/// slot as the model cell shows it (its picture, turned by a drag). Main thread.
class ILCharacterUI : public ILActivity, public ILSubscriber, public ILCharacterUINodes
{
public:
    /// A currency bar on a window's "PropertyView" element: shown with the window, follows the amounts.
    class CurrencyBar
    {
    public:
        virtual ~CurrencyBar() = default;
        virtual void Enter() = 0;
        virtual void Hiding() = 0;
    };
    /// Makes the shop's currency bar with a currency mask (set by the lobby's start object); unset: none.
    static inline std::function<std::unique_ptr<CurrencyBar>(dm::engine::scene::GameObject& bar, int mask)>
        makeCurrencyBar;
    static constexpr int kCurrencyMask = 3;
    std::unique_ptr<CurrencyBar> propertyView;
    static constexpr std::string_view ICON_TEMPLATE = "Character/ILCharacterIcon";
    static constexpr std::string_view OBTAIN_TEMPLATE = "Character/ILCharacterObtainItem";
    static constexpr int STAR_LV_MAX = 10;
    static constexpr int SKILL_CELLS = 4;
    /// The hero trial's entry (model id, level), bound by the start object to the battle service.
    static inline std::function<void(std::int32_t, std::int32_t)> joinTrialBattle;
    /// hp, meleeDamage, throwDamage, walkSpeed.
    static constexpr std::array<std::int32_t, 4> PROPERTY_DIC{2, 36, 35, 17};
    static constexpr dm::engine::scene::Color RED_COLOR0{1.0f, 0.40392157f, 0.24313726f, 1.0f};
    static constexpr dm::engine::scene::Color GREEN_COLOR0{0.87058824f, 1.0f, 0.34901962f, 1.0f};
    static constexpr int UPGRADE_SOUND = 49;
    /// The looping glow of a list cell whose hero's next step is affordable.
    static constexpr std::string_view UI_CHARACTER_EFFECT = "Effect_UI_ILCharacterUI";
    /// Played once at the model after an upgrade.
    static constexpr std::string_view UI_UPGRADE_EFFECT = "Effect_UI_RoleUpgrade";

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Appeared() override;
    void Refresh() override;
    void Hiding() override;
    void Destroy() override;
    /// The window's effects count down.
    void Tick() override;
    HistoryCookiePtr GetHistoryCookie() override;
    void SetHistoryCookie(HistoryCookiePtr cookie) override;

    int SelectedIndex() const { return _curSelIndex; }
    /// The model cell of the selected hero.
    ILCharacterView* RoleView() const { return roleView_.get(); }
    const std::vector<ILCharacterData*>& List() const { return cdatalist; }
    void ChangeCharacter(int selindex, bool forceRefresh);
    int GetCharacterIndexByID(std::int64_t id) const;
    int GetCharacterIndexByCfgID(std::int32_t modelId) const;
    /// The obtain-access text `index` of the hero's row, its "$"-separated parameters filled; empty past
    /// the row's texts.
    static std::string GetFormatAccessText(const ILCharacterData& hero, int index);
    /// The next level's gain of a property row: the raw difference ("3", "0", "-5").
    static std::string GainText(std::int32_t cur, std::int32_t next);

    void ClickCharacterIconHandler(int index) { ChangeCharacter(index, false); }
    void ClickSkillHandler(int index);
    void ClickObtainGoBtnHandler(int index);
    void ClickExit();
    void ClickSelect();
    void ClickUpgradeBtnHandler();
    void ClickUnlock();
    void ClickUnlockAccess();
    void ClickTrial();
    void ClickSkillBtn();
    void ShowObtainsUI();
    void HideObtainsUI();

    /// The upgrade burst at the model, once (any still playing stops first).
    void PlayUpgradeEffect();
    Quillmere::Tool::ParticlePlayData* UpgradeEffect() const
    {
        return _upgradeEffect != nullptr ? _upgradeEffect->pedata.Get() : nullptr;
    }

private:
    void SetUI(bool force);
    void SetCharacterIconList();
    void RefreshCharacterInfos();
    void StarLvupSuccess();
    void OnSubscribe(bool on) override;
    void Clicks(bool on);
    void OnRosterChange(Quillmere::Core::EventData& data);
    void OnUpgradeSuccess(Quillmere::Core::EventData& data);
    void StopUpgradeEffect();
    void OnItemChange(Quillmere::Core::EventData& data);
    ILCharacterData* Selected() const;

    std::vector<ILCharacterData*> cdatalist;
    std::vector<ILCharacterData*> tmpcdatalist0;
    std::vector<ILCharacterData*> tmpcdatalist1;
    std::int32_t _curSelCharacterId = -1;
    int _curSelIndex = -1;
    int _lastSelIndex = -1;
    ILPropertyMap _charCurProperties{ILPropertySet::kMapCapacity};
    ILPropertyMap _charNextProperties{ILPropertySet::kMapCapacity};
    std::vector<ILPowerupData*> _powerupList;
    std::vector<std::unique_ptr<ILCharacterIconView>> characterviews;
    /// Plays the window's and its cells' effects; made with the window, ticked by it.
    std::unique_ptr<Quillmere::Tool::EffectPlayer> effectPlayer;
    Quillmere::Tool::EffectPlayer::Pojo _upgradeEffect;
    std::array<ILCharacterUISkillView, SKILL_CELLS> skillviews;
    std::vector<std::unique_ptr<ILCharacterObtainView>> characterObtainViews;
    std::array<CharacterPropertyNodes, PROPERTY_DIC.size()> propertyRows_;
    std::array<dm::engine::scene::Ref<dm::engine::ui::Image>, STAR_LV_MAX> starlvlist;
    std::shared_ptr<dm::engine::render::Sprite> starvbg;
    std::shared_ptr<dm::engine::render::Sprite> starv;
    std::shared_ptr<ILCharacterView> roleView_;
};

}  // namespace Quillmere::UI

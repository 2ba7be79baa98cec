#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/heroes/ILPropertySet.h"

#include "generated/lobby/layout/ILCharacterStarupUINodes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quillmere::UI
{

class ILCharacterStarupData;
struct ILPowerupData;

/// One property row: the old value, and the new one beside an arrow when it rose.
class ILCharacterStarupPropertyView : public StarupPropertyNodes
{
public:
    void SetData(std::int32_t oldValue, std::int32_t newValue);
};

/// The result of a level-up, "Character/ILCharacterStarupUI": the hero's stars, the four main properties
/// before and after, and the skill the new level brings (obtained or upgraded). A press on the mask
/// closes it; hiding it empties the hero system's star-up record. Main thread.
class ILCharacterStarupUI : public ILDialog, public ILCharacterStarupUINodes
{
public:
    static constexpr float SKILL0_W = 130.0f;
    /// How much lower the property block sits when no skill is shown.
    static constexpr float kNoSkillDrop = 60.0f;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void Show(ILCharacterStarupData& record);
    void Close();
    void ClickSkillHandler();
    /// Centres the skill icon, name and description on the description's first line once it is laid
    /// out (a wrapped description keeps the default width).
    void AdapterSkillIcon();

    /// Stars shown, for tests.

    Quillmere::Tool::ParticlePlayData* BackgroundEffect() const { return bgeff.Get(); }
    dm::engine::ui::Canvas* MaskCanvas() const { return maskCanvas_.Get(); }

private:
    /// The background effect and the mask canvas, both under the window's content.
    dm::engine::scene::Ref<dm::engine::ui::Canvas> maskCanvas_;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> starlist;
    std::array<ILCharacterStarupPropertyView, 4> propertylist;
    ILCharacterStarupData* _cdata = nullptr;
    dm::engine::scene::Vector2 pviewpos{};
    dm::engine::scene::Vector2 pcviewpos{};
};

}  // namespace Quillmere::UI

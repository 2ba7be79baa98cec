#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

#include "core/pools/ILObject.h"

#include <string_view>

struct ILPowerupCfg;

namespace Quillmere::UI
{

/// One powerup as a round skill icon: its skill series' icon ("iconmask/icon") on a ring ("iconf")
/// coloured by the series' skill colour: red, blue, else green. A powerup outside every series shows
/// an empty icon and is logged once. Main thread.
class ILSkillView : public Quillmere::Core::ILObject
{
public:
    void Init(dm::engine::scene::Transform& cell);
    void SetSkill(const ILPowerupCfg* powerup);
    void Cleanup() override;
    void Destroy() { Cleanup(); }

    /// The ring's sprite for a skill colour.
    static std::string_view RingOf(int skillColor);

    dm::engine::scene::Ref<dm::engine::ui::Image> iconf;
    dm::engine::scene::Ref<dm::engine::ui::Image> icon;
};

}  // namespace Quillmere::UI

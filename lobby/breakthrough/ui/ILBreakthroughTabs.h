#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace Quillmere::UI::BreakthroughTabs
{

/// The lobby module that opens the hard model.
inline constexpr int kHardModule = 33;

/// The hard model's lock tip; empty once it is open.
std::string HardLock();
/// A press of the normal or hard tab of a window showing `isDiff`: the hard tab needs its module (the
/// tip goes to the top alert otherwise). True when the shown model changed.
bool Switch(bool& isDiff, bool toHard);
/// A tab drawn selected or not: its sprite, its tint and its label's colour.
void Paint(dm::engine::ui::Image* tab, dm::engine::ui::Text* label, bool selected,
           std::string_view selectedSprite, std::string_view otherSprite);

/// The two model tabs of the campaign's windows ("btn_normal_model", "btn_hard_model" with its "lock").
struct Tabs
{
    dm::engine::scene::Ref<dm::engine::ui::Button> btn_normal_model, btn_hard_model;
    dm::engine::scene::Ref<dm::engine::ui::Text> btn_noraml_txt, btn_hard_txt;
    dm::engine::scene::Ref<dm::engine::ui::Image> img_normal_tab, img_hard_tab;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> obj_hard_lock;

    void Bind(dm::engine::scene::Transform& root);
    void Paint(bool isDiff, std::string_view selectedSprite, std::string_view otherSprite) const;
    /// The lock icon shows while the hard model is shut.
    void RefreshLock() const;
};

}  // namespace Quillmere::UI::BreakthroughTabs

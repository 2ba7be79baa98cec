#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Tool
{

/// The operator console's text commands and the bindings of a debug panel, reached through the start
/// object's GM entry points (development builds only). Commands: item_<id>[_<count>], level_<type>_
/// <chapter>_<level>, openalllevel, challenge_<level id>, quickget; exp, skill and battleover are taken
/// and do nothing here. Main thread.
class ILGMTools
{
public:
    static inline dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    static inline dm::engine::scene::Ref<dm::engine::ui::Text> itemText;
    static inline dm::engine::scene::Ref<dm::engine::ui::Button> itemConfirm_Btn;
    static inline dm::engine::scene::Ref<dm::engine::ui::Button> quickGetBtn;
    static inline dm::engine::scene::Ref<dm::engine::ui::Button> OpenAllLevelBtn;
    static inline dm::engine::scene::Ref<dm::engine::ui::Toggle> tog_SkipGuide_open;
    static inline dm::engine::scene::Ref<dm::engine::ui::Toggle> tog_SkipGuide_off;
    static inline dm::engine::scene::Ref<dm::engine::ui::Toggle> tog_AiMovement_open;
    static inline dm::engine::scene::Ref<dm::engine::ui::Toggle> tog_AiMovement_off;
    static inline dm::engine::scene::Ref<dm::engine::ui::Toggle> tog_AiAttack_open;
    static inline dm::engine::scene::Ref<dm::engine::ui::Toggle> tog_AiAttack_off;
    static inline dm::engine::scene::Ref<dm::engine::ui::Toggle> tog_Invincible_open;
    static inline dm::engine::scene::Ref<dm::engine::ui::Toggle> tog_Invincible_off;
    static inline dm::engine::scene::Ref<dm::engine::ui::Text> aiCountText;
    static inline dm::engine::scene::Ref<dm::engine::ui::Button> aiCountConfirm_Btn;

    /// Keeps the panel's root and finds its controls by path.
    static void GMInit(dm::engine::scene::GameObject* panel);
    /// The click and toggle handlers.
    static void GMAddEvent();
    /// Runs the typed command, then hides the panel; a malformed command is logged and the panel stays.
    static void GMToolServer();
    /// The bot count typed, then hides the panel; a count that is not a number is logged and the panel
    /// stays.
    static void AICountBtn();
    /// Throws std::invalid_argument (after logging it) for "item" or "level" with a missing or malformed
    /// number; nothing is sent then.
    static void GMOperate(std::string_view text);
    static void QuickGetItemBtn();
    static void OpenAllLevel();

private:
    static void HidePanel();
};

}  // namespace Quillmere::Tool

#pragma once

#include "engine/platform/InputBindings.h"

#include <string>
#include <string_view>
#include <vector>

/// The keys and controller inputs of the battle's actions: the defaults, with the player's own
/// choices over them from the settings table "setting_controls_tb" (one JSON object, an action's name
/// to the list of its inputs: {"Throw": ["Space", "PadRT"], "Pause": ["Escape"]}). Main thread.
class ControlSettings
{
public:
    static constexpr std::string_view kTable = "setting_controls_tb";

    // The actions, by the names the table uses.
    static constexpr std::string_view MoveUp = "MoveUp";
    static constexpr std::string_view MoveDown = "MoveDown";
    static constexpr std::string_view MoveLeft = "MoveLeft";
    static constexpr std::string_view MoveRight = "MoveRight";
    static constexpr std::string_view AimUp = "AimUp";
    static constexpr std::string_view AimDown = "AimDown";
    static constexpr std::string_view AimLeft = "AimLeft";
    static constexpr std::string_view AimRight = "AimRight";
    static constexpr std::string_view Throw = "Throw";
    static constexpr std::string_view Strike = "Strike";
    static constexpr std::string_view Dash = "Dash";
    static constexpr std::string_view Ultimate = "Ultimate";
    static constexpr std::string_view Pause = "Pause";
    /// Development builds only: released, every enemy of the hero dies.
    static constexpr std::string_view KillAllEnemy = "KillAllEnemy";
    /// Development builds only: released, every hero's debug bar is shown or hidden.
    static constexpr std::string_view BattleTestBars = "BattleTestBars";

    struct Action
    {
        std::string_view name;
        std::vector<std::string_view> inputs;  ///< the default bindings
        std::string_view help;
    };
    /// Every action with its default inputs, in the order help lists them.
    static const std::vector<Action>& Actions();

    /// The defaults, with the table's choices over them. An action the game does not have, an input
    /// that names nothing or a value that is not a list of names keeps the defaults of that action and
    /// is named in `problems` (each once, after "<source>: "); the same for a table that is not JSON.
    static dm::engine::platform::ActionMap Read(std::string_view text, std::vector<std::string>& problems,
                                                std::string_view source = "controls");
    /// Read of the stored table (the defaults when there is none); each problem is also logged once.
    static dm::engine::platform::ActionMap Load(std::vector<std::string>& problems);
    /// Stores the defaults when there is no table yet, so a player has a file to edit. False when it
    /// could not be written.
    static bool WriteDefaultsIfMissing();
    /// The defaults as the table writes them.
    static std::string DefaultsText();
    /// One line per action: "Throw       Space, PadRT   throw the disc ...".
    static std::vector<std::string> Describe(const dm::engine::platform::ActionMap& map);
};

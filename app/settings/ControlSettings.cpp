#include "app/settings/ControlSettings.h"

#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"
#include "engine/text/SafeJson.h"

#include "core/log/BDebug.h"
#include "core/storage/LocalStorage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <set>

using dm::engine::platform::ActionMap;
using dm::engine::platform::Binding;

const std::vector<ControlSettings::Action>& ControlSettings::Actions()
{
    static const std::vector<Action> kActions = {
        {MoveUp, {"W", "PadLeftY+", "PadUp"}, "move up"},
        {MoveDown, {"S", "PadLeftY-", "PadDown"}, "move down"},
        {MoveLeft, {"A", "PadLeftX-", "PadLeft"}, "move left"},
        {MoveRight, {"D", "PadLeftX+", "PadRight"}, "move right"},
        {AimUp, {"Up", "PadRightY+"}, "aim up"},
        {AimDown, {"Down", "PadRightY-"}, "aim down"},
        {AimLeft, {"Left", "PadRightX-"}, "aim left"},
        {AimRight, {"Right", "PadRightX+"}, "aim right"},
        {Throw,
         {"Space", "PadRT"},
         "throw the disc: at once while aiming, else on release; hold to keep throwing"},
        {Strike, {"E", "PadX"}, "melee strike"},
        {Dash, {"LeftShift", "PadA"}, "dash; hold to sprint"},
        {Ultimate, {"Q", "PadY"}, "ultimate: aim while held, cast on release"},
#ifdef DM_GM_CONSOLE
        // Space throws here, so the testers' kill-all sits beside it.
        {KillAllEnemy, {"Backspace", "PadBack"}, "testers: every enemy of the hero dies (on release)"},
        {BattleTestBars,
         {"F3", "PadLB"},
         "testers: every hero's debug bar (position, a bot's targets and state)"},
#endif
        {Pause, {"Escape", "PadStart"}, "pause and resume"},
    };
    return kActions;
}

namespace
{

std::vector<Binding> DefaultsOf(const ControlSettings::Action& action)
{
    std::vector<Binding> bindings;
    for (const std::string_view name : action.inputs)
    {
        if (const auto b = Binding::Parse(name))
        {
            bindings.push_back(*b);
        }
    }
    return bindings;
}

const ControlSettings::Action* FindAction(std::string_view name)
{
    for (const auto& action : ControlSettings::Actions())
    {
        if (action.name == name)
        {
            return &action;
        }
    }
    return nullptr;
}

}  // namespace

ActionMap ControlSettings::Read(std::string_view text, std::vector<std::string>& problems,
                                std::string_view source)
{
    const std::string from = std::string(source) + ": ";
    std::set<std::string> named(problems.begin(), problems.end());
    const auto problem = [&](std::string why)
    {
        if (named.insert(why).second)
        {
            problems.push_back(std::move(why));
        }
    };
    ActionMap map;
    for (const Action& action : Actions())
    {
        map.Bind(action.name, DefaultsOf(action));
    }
    if (text.empty())
    {
        return map;
    }
    dm::engine::text::JsonError jsonError;
    const auto doc = dm::engine::text::ParseJson(text, jsonError);
    if (!doc || !doc->is_object())
    {
        problem(from + (doc ? "the table is not an object" : jsonError.message) +
                "; every action keeps its default inputs");
        return map;
    }
    for (const auto& [name, value] : doc->items())
    {
        const Action* action = FindAction(name);
        if (action == nullptr)
        {
            problem(from + "there is no action \"" + dm::engine::text::Printable(name) + "\"");
            continue;
        }
        std::vector<Binding> bindings;
        bool ok = value.is_array() || value.is_string();
        const nlohmann::json list = value.is_string() ? nlohmann::json::array({value}) : value;
        for (std::size_t i = 0; ok && i < list.size(); ++i)
        {
            const auto b = list[i].is_string() ? Binding::Parse(list[i].get<std::string>()) : std::nullopt;
            if (!b)
            {
                problem(from + name + ": " +
                        (list[i].is_string()
                             ? "\"" + dm::engine::text::Printable(list[i].get<std::string>()) + "\""
                             : list[i].dump()) +
                        " names no key or controller input; " + name + " keeps its default inputs");
                ok = false;
            }
            else
            {
                bindings.push_back(*b);
            }
        }
        if (!value.is_array() && !value.is_string())
        {
            problem(from + name + " must be a list of input names; it keeps its default inputs");
        }
        if (ok)
        {
            map.Bind(name, std::move(bindings));
        }
    }
    return map;
}

namespace
{

// The stored table's text, empty when there is none; one that is no table (no regular file, past the
// tables' limit) is a problem, never read through.
dm::engine::text::FileRead ReadStored()
{
    return dm::engine::text::ReadFile(Quillmere::Tools::LocalStorage::TxtPath(ControlSettings::kTable),
                                      Quillmere::Tools::LocalStorage::kMaxTableBytes);
}

}  // namespace

ActionMap ControlSettings::Load(std::vector<std::string>& problems)
{
    const std::size_t before = problems.size();
    const dm::engine::text::FileRead stored = ReadStored();
    if (!stored && stored.fault != dm::engine::text::FileFault::Missing)
    {
        std::string problem = "controls " + stored.error + "; every action keeps its default inputs";
        if (std::find(problems.begin(), problems.end(), problem) == problems.end())
        {
            problems.push_back(std::move(problem));
        }
    }
    std::string_view text = stored.bytes;
    if (text.starts_with("\xEF\xBB\xBF"))
    {
        text.remove_prefix(3);
    }
    ActionMap map = Read(text, problems, "controls " + Quillmere::Tools::LocalStorage::TxtPath(kTable));
    for (std::size_t i = before; i < problems.size(); ++i)
    {
        BDebug::LogWarning(problems[i]);
    }
    return map;
}

std::string ControlSettings::DefaultsText()
{
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const Action& action : Actions())
    {
        auto& list = doc[std::string(action.name)] = nlohmann::ordered_json::array();
        for (const std::string_view input : action.inputs)
        {
            list.push_back(std::string(input));
        }
    }
    return doc.dump(2) + "\n";
}

bool ControlSettings::WriteDefaultsIfMissing()
{
    // Only where there is nothing: a table the player wrote, even one that is refused, stays theirs.
    if (const dm::engine::text::FileRead stored = ReadStored();
        stored.fault != dm::engine::text::FileFault::Missing && !(stored && stored.bytes.empty()))
    {
        return true;
    }
    return Quillmere::Tools::LocalStorage::WriteTxtFile(DefaultsText(), kTable);
}

std::vector<std::string> ControlSettings::Describe(const ActionMap& map)
{
    std::vector<std::string> lines;
    for (const Action& action : Actions())
    {
        std::string inputs;
        for (const Binding& b : map.BindingsOf(action.name))
        {
            inputs += (inputs.empty() ? "" : ", ") + b.Name();
        }
        char line[256];
        std::snprintf(line, sizeof line, "  %-10s %-30s %s", std::string(action.name).c_str(),
                      inputs.empty() ? "(none)" : inputs.c_str(), std::string(action.help).c_str());
        lines.emplace_back(line);
    }
    return lines;
}

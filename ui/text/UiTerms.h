#pragma once

#include "engine/ui/Localization.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

/// The localisation facility the widgets translate with: the host binds its term tables once (and binds
/// null before it destroys them). Widgets listen here, not on the tables, so a listener never outlives
/// what it is registered with. Main thread.
class UiTerms
{
public:
    static void Bind(dm::engine::ui::Localization* terms);
    static dm::engine::ui::Localization* Get();
    /// The translation in the current language; the key itself when the term has none (or nothing is
    /// bound); empty for an empty key.
    static std::string Translate(std::string_view key);
    static std::string Language();

    /// Called after every language or table change of the bound tables.
    static int AddChangeListener(std::function<void()> listener);
    static void RemoveChangeListener(int id);

    /// Every placeholder ("{0}", "{1}", ... and "{[NAME]}") of text filled by `value` (given the name,
    /// or the number as text); a placeholder it answers nothing for stays as it is.
    static std::string FillPlaceholders(
        std::string_view text, const std::function<std::optional<std::string>(std::string_view)>& value);
    /// A parameter value as shown: its translation when it is a term, else itself.
    static std::string LocalizedValue(const std::string& value);

private:
    static void Changed();
};

/// The name a battle shows for a hero: a bot plays under its hero's name key, shown translated (a key
/// followed by a number, "KEY 2", keeps its number); a player's own name is shown as typed, never looked
/// up as a term.
std::string ShownPlayerName(const std::string& name, bool bot);

}  // namespace Quillmere::UI

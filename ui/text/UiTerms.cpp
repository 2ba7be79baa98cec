/*
 * Gives widgets one fixed place to translate and to hear of language changes while the bound
 * tables may come and go. Bind puts a single forwarder on the tables; a change there runs Changed,
 * which calls the listeners kept here.
 */
#include "ui/text/UiTerms.h"

#include <algorithm>
#include <cctype>

namespace Quillmere::UI
{

namespace
{

struct State
{
    dm::engine::ui::Localization* terms = nullptr;
    int forwarder = 0;
    std::map<int, std::function<void()>> listeners;
    // Ids start at 1 and only grow, so an id is not reused after its listener is removed.
    int next = 1;
};

State& Shared()
{
    static State state;
    return state;
}

}  // namespace

void UiTerms::Bind(dm::engine::ui::Localization* terms)
{
    State& s = Shared();
    if (s.terms == terms)
    {
        return;
    }
    if (s.terms != nullptr)
    {
        // Runs on the old tables, so they must still exist when Bind is called with others or with
        // null.
        s.terms->RemoveChangeListener(s.forwarder);
    }
    s.terms = terms;
    s.forwarder = terms != nullptr ? terms->AddChangeListener(&UiTerms::Changed) : 0;
    // Listeners are told of the new binding too, including a null one, after which Translate gives
    // back the keys.
    Changed();
}

dm::engine::ui::Localization* UiTerms::Get()
{
    return Shared().terms;
}

std::string UiTerms::Translate(std::string_view key)
{
    const auto* terms = Shared().terms;
    return terms != nullptr ? terms->Translate(key) : std::string(key);
}

std::string UiTerms::Language()
{
    const auto* terms = Shared().terms;
    return terms != nullptr ? terms->Language() : std::string();
}

int UiTerms::AddChangeListener(std::function<void()> listener)
{
    State& s = Shared();
    s.listeners.emplace(s.next, std::move(listener));
    return s.next++;
}

void UiTerms::RemoveChangeListener(int id)
{
    Shared().listeners.erase(id);
}

void UiTerms::Changed()
{
    State& s = Shared();
    // A listener may add or remove listeners while it runs.
    std::vector<int> ids;
    ids.reserve(s.listeners.size());
    for (const auto& [id, f] : s.listeners)
    {
        ids.push_back(id);
    }
    // Each id is looked up again, so a listener removed by an earlier one is skipped, and one
    // added during the round waits for the next change. The function is copied before the call
    // because it may remove itself.
    for (int id : ids)
    {
        auto it = s.listeners.find(id);
        if (it != s.listeners.end())
        {
            auto f = it->second;
            f();
        }
    }
}

std::string UiTerms::FillPlaceholders(
    std::string_view text, const std::function<std::optional<std::string>(std::string_view)>& value)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == '{')
        {
            const std::size_t end = text.find('}', i);
            if (end != std::string_view::npos)
            {
                std::string_view inner = text.substr(i + 1, end - i - 1);
                std::optional<std::string_view> name;
                // Accepts "[N]" or longer, and one to three digits; "{[]}" and "{1234}" stay as
                // text.
                if (inner.size() >= 3 && inner.front() == '[' && inner.back() == ']')
                {
                    name = inner.substr(1, inner.size() - 2);
                }
                else if (!inner.empty() && inner.size() <= 3 &&
                         inner.find_first_not_of("0123456789") == std::string_view::npos)
                {
                    name = inner;
                }
                if (name)
                {
                    if (auto v = value(*name))
                    {
                        // The value goes straight to the output and is not scanned again, so
                        // braces inside it are not filled.
                        out += *v;
                        i = end + 1;
                        continue;
                    }
                }
            }
        }
        // Only this one character is copied, so in "{a{0}" the later "{0}" is still found.
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

std::string UiTerms::LocalizedValue(const std::string& value)
{
    const auto* terms = Shared().terms;
    return terms != nullptr && terms->HasTerm(value) ? terms->Translate(value) : value;
}

std::string ShownPlayerName(const std::string& name, bool bot)
{
    if (!bot)
    {
        return name;
    }
    // A second bot on the same hero is named "KEY 2": the key is translated, the number kept.
    const auto space = name.rfind(' ');
    const auto* terms = Shared().terms;
    // A full name that is itself a term wins. Otherwise "KEY 2" splits at the last space and gives
    // the translation of "KEY" plus " 2"; a name such as "KEY x" falls through and is shown
    // unchanged unless it is a term.
    if (terms != nullptr && !terms->HasTerm(name) && space != std::string::npos && space > 0 &&
        space + 1 < name.size() &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(space) + 1, name.end(),
                    [](unsigned char c) { return std::isdigit(c) != 0; }) &&
        terms->HasTerm(name.substr(0, space)))
    {
        return terms->Translate(name.substr(0, space)) + name.substr(space);
    }
    return UiTerms::LocalizedValue(name);
}

}  // namespace Quillmere::UI

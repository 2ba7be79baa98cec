#pragma once

#include "engine/text/StringHash.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dm::engine::ui
{

/// Terms by key per language. A table file is {"language": "en", "terms": {"KEY": "text", ...}}.
/// Translation fills "{0}", "{1}" ... from positional values and "{[NAME]}" from named ones; a term
/// with no (or an empty) translation shows its key.
class Localization
{
public:
    /// False (and `error` naming the file and key) on a bad table; nothing is loaded then.
    bool LoadTable(const std::filesystem::path& file, std::string& error);
    bool ParseTable(std::string_view json, const std::string& file, std::string& error);
    void SetTerm(const std::string& language, const std::string& key, std::string text);

    const std::string& Language() const { return language_; }
    /// Runs the change listeners when it differs.
    void SetLanguage(std::string language);
    int AddChangeListener(std::function<void()> f);
    void RemoveChangeListener(int id) { listeners_.erase(id); }
    /// Moves on with every language or table change, so labels know when to translate again.
    std::uint64_t Revision() const { return revision_; }

    bool HasTerm(std::string_view key) const;
    std::string Translate(std::string_view key) const;
    std::string Translate(std::string_view key, const std::vector<std::string>& positional,
                          const std::map<std::string, std::string>& named = {}) const;
    /// Fills the placeholders of a text that is not a term.
    static std::string Format(std::string_view text, const std::vector<std::string>& positional,
                              const std::map<std::string, std::string>& named);

private:
    /// A sound table read without a document; false, with nothing changed, for any other text.
    bool ReadTable(std::string_view json);
    /// Hashed: labels look their terms up at every change, and a table of a thousand keys fills at start.
    using Terms = std::unordered_map<std::string, std::string, text::StringHash, std::equal_to<>>;

    void Changed();
    std::string language_ = "en";
    std::map<std::string, Terms, std::less<>> tables_;
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
    std::uint64_t revision_ = 1;
};

}  // namespace dm::engine::ui

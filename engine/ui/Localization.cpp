#include "engine/ui/Localization.h"

#include "engine/text/FileRead.h"
#include "engine/text/SafeJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <vector>

namespace dm::engine::ui
{

bool Localization::LoadTable(const std::filesystem::path& file, std::string& error)
{
    // No more than the JSON reader would take: a larger file is refused before it is read.
    const engine::text::FileRead read = engine::text::ReadFile(file, engine::text::JsonLimits{}.maxBytes);
    if (!read)
    {
        error = file.string() + ": cannot open term table";
        return false;
    }
    return ParseTable(read.bytes, file.string(), error);
}

bool Localization::ReadTable(std::string_view json)
{
    std::string language;
    Terms terms;
    bool termsSeen = false;
    std::vector<std::string> topKeys;
    const bool read = engine::text::ReadStringTree(
        json,
        [&](std::string_view object, std::string& key, std::string* value)
        {
            if (object.empty())
            {
                // A key named twice is a fault the document's reader names.
                if (std::find(topKeys.begin(), topKeys.end(), key) != topKeys.end())
                {
                    return false;
                }
                topKeys.push_back(key);
                if (key == "language")
                {
                    if (value == nullptr)
                    {
                        return false;
                    }
                    language = std::move(*value);
                }
                else if (key == "terms")
                {
                    termsSeen = value == nullptr;
                    return termsSeen;
                }
                return true;
            }
            // Only the terms' object is read here; any other object of the table takes the long road.
            return object == "terms" && terms.try_emplace(std::move(key), std::move(*value)).second;
        });
    if (!read || language.empty() || !termsSeen)
    {
        return false;
    }
    auto& table = tables_[language];
    if (table.empty())
    {
        table = std::move(terms);
    }
    else
    {
        for (auto& [key, text] : terms)
        {
            table.insert_or_assign(key, std::move(text));
        }
    }
    Changed();
    return true;
}

bool Localization::ParseTable(std::string_view json, const std::string& file, std::string& error)
{
    // A sound table goes straight into its map; any fault is named by the document's reader below.
    if (ReadTable(json))
    {
        return true;
    }
    engine::text::JsonError failure;
    const nlohmann::json doc = engine::text::ParseJson(json, failure).value_or(nlohmann::json());
    if (!failure.message.empty())
    {
        error = file + ": not valid JSON: " + failure.message;
        return false;
    }
    if (!doc.is_object())
    {
        error = file + ": not a JSON object";
        return false;
    }
    if (!doc.contains("language") || !doc["language"].is_string() ||
        doc["language"].get<std::string>().empty())
    {
        error = file + ": language: expected a language code";
        return false;
    }
    if (!doc.contains("terms") || !doc["terms"].is_object())
    {
        error = file + ": terms: expected an object of key to text";
        return false;
    }
    for (const auto& [key, value] : doc["terms"].items())
    {
        if (!value.is_string())
        {
            error = file + ": terms." + key + ": expected a string";
            return false;
        }
    }
    auto& table = tables_[doc["language"].get<std::string>()];
    for (const auto& [key, value] : doc["terms"].items())
    {
        table.insert_or_assign(key, value.get<std::string>());
    }
    Changed();
    return true;
}

void Localization::SetTerm(const std::string& language, const std::string& key, std::string text)
{
    tables_[language][key] = std::move(text);
    Changed();
}

void Localization::SetLanguage(std::string language)
{
    if (language != language_)
    {
        language_ = std::move(language);
        Changed();
    }
}

int Localization::AddChangeListener(std::function<void()> f)
{
    listeners_.emplace(nextListener_, std::move(f));
    return nextListener_++;
}

void Localization::Changed()
{
    ++revision_;
    auto copy = listeners_;
    for (auto& [id, f] : copy)
    {
        f();
    }
}

bool Localization::HasTerm(std::string_view key) const
{
    auto t = tables_.find(language_);
    if (t == tables_.end())
    {
        return false;
    }
    auto it = t->second.find(key);
    return it != t->second.end() && !it->second.empty();
}

std::string Localization::Translate(std::string_view key) const
{
    auto t = tables_.find(language_);
    if (t != tables_.end())
    {
        auto it = t->second.find(key);
        if (it != t->second.end() && !it->second.empty())
        {
            return it->second;
        }
    }
    return std::string(key);
}

std::string Localization::Translate(std::string_view key, const std::vector<std::string>& positional,
                                    const std::map<std::string, std::string>& named) const
{
    return Format(Translate(key), positional, named);
}

std::string Localization::Format(std::string_view text, const std::vector<std::string>& positional,
                                 const std::map<std::string, std::string>& named)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == '{')
        {
            std::size_t end = text.find('}', i);
            if (end != std::string_view::npos)
            {
                std::string_view inner = text.substr(i + 1, end - i - 1);
                if (inner.size() >= 2 && inner.front() == '[' && inner.back() == ']')
                {
                    auto it = named.find(std::string(inner.substr(1, inner.size() - 2)));
                    if (it != named.end())
                    {
                        out += it->second;
                        i = end + 1;
                        continue;
                    }
                }
                else if (!inner.empty() && inner.size() <= 3 &&
                         inner.find_first_not_of("0123456789") == std::string_view::npos)
                {
                    std::size_t n = std::stoul(std::string(inner));
                    if (n < positional.size())
                    {
                        out += positional[n];
                        i = end + 1;
                        continue;
                    }
                }
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

}  // namespace dm::engine::ui

#include "battle/ability/JsonDocument.h"

#include "engine/text/Printable.h"
#include "engine/text/SafeJson.h"

#include "battle/ability/Record.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <string>

namespace AbilitySystem
{

const JsonValue* JsonValue::Find(std::string_view key) const
{
    for (auto it = members.rbegin(); it != members.rend(); ++it)
    {
        if (it->key == key)
        {
            return &it->value;
        }
    }
    return nullptr;
}

namespace
{

// Reports how far the parser has read, so each value can be given its line.
struct TrackingIterator
{
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* p = nullptr;
    const char** cursor = nullptr;

    reference operator*() const { return *p; }
    TrackingIterator& operator++()
    {
        ++p;
        *cursor = p;
        return *this;
    }
    TrackingIterator operator++(int)
    {
        TrackingIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const TrackingIterator& a, const TrackingIterator& b) { return a.p == b.p; }
};

using Json = nlohmann::json;

class DomBuilder : public nlohmann::json_sax<Json>
{
public:
    DomBuilder(std::string_view text, const char** cursor, int maxDepth)
        : begin_(text.data()), cursor_(cursor), maxDepth_(maxDepth)
    {
    }

    JsonValue root;
    std::string error;

    bool null() override { return Add(JsonValue::Kind::Null, {}); }
    bool boolean(bool val) override { return Add(JsonValue::Kind::Bool, val ? "True" : "False"); }
    bool number_integer(number_integer_t val) override
    {
        return Add(JsonValue::Kind::Number, std::to_string(val));
    }
    bool number_unsigned(number_unsigned_t val) override
    {
        return Add(JsonValue::Kind::Number, std::to_string(val));
    }
    bool number_float(number_float_t, const string_t& s) override { return Add(JsonValue::Kind::Number, s); }
    bool string(string_t& val) override { return Add(JsonValue::Kind::String, std::move(val)); }
    bool binary(binary_t&) override
    {
        error = "binary values are not JSON";
        return false;
    }
    bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
    bool key(string_t& val) override
    {
        // A second value under one key would hide the first from every reader.
        if (open_.back()->Find(val) != nullptr)
        {
            error = "line " + std::to_string(Line()) + ": the key \"" + dm::engine::text::Printable(val) +
                    "\" appears twice in one object";
            return false;
        }
        key_ = std::move(val);
        return true;
    }
    bool end_object() override
    {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
    bool end_array() override
    {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override
    {
        error = dm::engine::text::JsonFailureText(ex);
        return false;
    }

private:
    // The cursor only moves forward, so the newlines are counted once each.
    int Line()
    {
        const char* at = *cursor_ ? *cursor_ : begin_;
        if (at > counted_)
        {
            line_ += static_cast<int>(std::count(counted_, at, '\n'));
            counted_ = at;
        }
        return line_;
    }

    JsonValue* Place(JsonValue::Kind kind, std::string text)
    {
        JsonValue v;
        v.kind = kind;
        v.text = std::move(text);
        v.line = Line();
        if (open_.empty())
        {
            root = std::move(v);
            return &root;
        }
        JsonValue& parent = *open_.back();
        if (parent.kind == JsonValue::Kind::Object)
        {
            parent.members.push_back({std::move(key_), std::move(v)});
            return &parent.members.back().value;
        }
        parent.elements.push_back(std::move(v));
        return &parent.elements.back();
    }

    bool Add(JsonValue::Kind kind, std::string text)
    {
        Place(kind, std::move(text));
        return true;
    }

    bool Open(JsonValue::Kind kind)
    {
        if (static_cast<int>(open_.size()) >= maxDepth_)
        {
            error = "line " + std::to_string(Line()) + ": nested deeper than " + std::to_string(maxDepth_) +
                    " levels";
            return false;
        }
        // Only the innermost open container grows, so the pointers to the outer ones stay valid.
        open_.push_back(Place(kind, {}));
        return true;
    }

    const char* begin_;
    const char* counted_ = begin_;
    int line_ = 1;
    const char** cursor_;
    int maxDepth_;
    std::vector<JsonValue*> open_;
    std::string key_;
};

}  // namespace

JsonValue ParseJson(std::string_view text, int maxDepth)
{
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
    {
        text.remove_prefix(3);
    }
    const char* cursor = nullptr;
    DomBuilder builder(text, &cursor, maxDepth);
    bool ok = false;
    try
    {
        TrackingIterator first{text.data(), &cursor};
        TrackingIterator last{text.data() + text.size(), &cursor};
        ok = Json::sax_parse(first, last, &builder);
    }
    catch (const std::exception& e)
    {
        builder.error = e.what();
    }
    if (!ok)
    {
        throw AbilityError(builder.error.empty() ? std::string("malformed JSON") : builder.error);
    }
    return std::move(builder.root);
}

}  // namespace AbilitySystem

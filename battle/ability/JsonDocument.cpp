#include "battle/ability/JsonDocument.h"

#include "engine/text/JsonScan.h"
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

// A quick reader for sound text, which every shipped document is: it builds the values the careful
// reader above would, with the same lines and number texts, and gives up at the first thing it is not
// sure of (what the scan gives up on, a key named twice, nesting past the limit, a number past a double),
// leaving the careful reader to build the document or name the fault.
class QuickParser
{
public:
    QuickParser(std::string_view text, int maxDepth) : scan_(text), counted_(text.data()), maxDepth_(maxDepth)
    {
    }

    bool Document(JsonValue& out)
    {
        scan_.SkipSpace();
        if (!Value(out, 0))
        {
            return false;
        }
        scan_.SkipSpace();
        return scan_.AtEnd();
    }

private:
    // The line of the value starting at the cursor. The careful reader gives a value the line its
    // reader is on just past it (past the byte after a number, which its lexer reads to find the end).
    int Line()
    {
        line_ += static_cast<int>(std::count(counted_, scan_.At(), '\n'));
        counted_ = scan_.At();
        return line_;
    }

    bool Value(JsonValue& out, int open)
    {
        if (scan_.AtEnd())
        {
            return false;
        }
        out.line = Line();
        switch (scan_.Peek())
        {
            case '{':
                return Object(out, open);
            case '[':
                return Array(out, open);
            case '"':
                out.kind = JsonValue::Kind::String;
                return scan_.String(out.text);
            case 't':
                return Word("true", JsonValue::Kind::Bool, "True", out);
            case 'f':
                return Word("false", JsonValue::Kind::Bool, "False", out);
            case 'n':
                return Word("null", JsonValue::Kind::Null, "", out);
            default:
                return Number(out);
        }
    }

    bool Word(std::string_view word, JsonValue::Kind kind, const char* text, JsonValue& out)
    {
        out.kind = kind;
        out.text = text;
        return scan_.Word(word);
    }

    bool Object(JsonValue& out, int open)
    {
        out.kind = JsonValue::Kind::Object;
        return open < maxDepth_ && scan_.Members(
                                       [&](std::string& key)
                                       {
                                           if (out.Find(key) != nullptr)
                                           {
                                               return false;
                                           }
                                           JsonMember& member = out.members.emplace_back();
                                           member.key = std::move(key);
                                           return Value(member.value, open + 1);
                                       });
    }

    bool Array(JsonValue& out, int open)
    {
        out.kind = JsonValue::Kind::Array;
        return open < maxDepth_ &&
               scan_.Elements([&] { return Value(out.elements.emplace_back(), open + 1); });
    }

    // The careful reader writes an integer back from its value, which is the text as written but for
    // "-0"; it reads a fraction, an exponent or an integer past 64 bits as a double, which must be finite,
    // and keeps the text as written.
    bool Number(JsonValue& out)
    {
        dm::engine::text::JsonScan::Number number;
        if (!scan_.ReadNumber(number))
        {
            return false;
        }
        double value = 0;
        if ((number.real || !number.fits) && !dm::engine::text::JsonScan::FiniteDouble(number.text, value))
        {
            return false;
        }
        out.kind = JsonValue::Kind::Number;
        out.text = number.text == "-0" ? std::string_view("0") : number.text;
        if (scan_.Next('\n'))
        {
            ++out.line;
        }
        return true;
    }

    dm::engine::text::JsonScan scan_;
    const char* counted_;
    int line_ = 1;
    int maxDepth_;
};

}  // namespace

JsonValue ParseJson(std::string_view text, int maxDepth)
{
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
    {
        text.remove_prefix(3);
    }
    if (JsonValue quick; QuickParser(text, maxDepth).Document(quick))
    {
        return quick;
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

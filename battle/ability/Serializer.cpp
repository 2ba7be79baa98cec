/*
 * Turns JSON text into a tree of records and back, driven by the field tables in ClassInfo instead
 * of code per class. Reading goes from JsonDeseri through ParseJson to ReadRecord, which picks the
 * class, makes the record and calls ReadField for the fields present; nested records lead back to
 * ReadRecord. Writing mirrors this with WriteRecord and WriteField. IsDefault decides which keys
 * are left out, and WriteField relies on it having ruled out null records and lists. Both
 * directions report faults by throwing AbilityError.
 */
#include "battle/ability/Serializer.h"

#include "battle/ability/FieldPath.h"
#include "battle/ability/JsonDocument.h"
#include "battle/ability/RecordRegistry.h"
#include "battle/ability/TextTrim.h"
#include "battle/ability/Value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace AbilitySystem
{

using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

// The whole trimmed text has to be one number: "1.5" passes, while "1.5x" fails because from_chars
// stops before the end. out may already have been written when the result is false, so callers
// must not use it then.
bool ParseFloatText(std::string_view raw, float& out)
{
    const std::string_view s = Trim(raw);
    if (s.empty())
    {
        return false;
    }
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, out, std::chars_format::general);
    // Non-finite numbers never come from a document: they would reach the battle as NaN.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// std::from_chars refuses a leading plus, so one is stripped first and "+7" reads as 7; a lone "+"
// is then empty and fails. A number too large for 64 bits fails as well, and the narrower 32-bit
// range is left to the callers.
bool ParseIntText(std::string_view raw, std::int64_t& out)
{
    std::string_view s = Trim(raw);
    if (!s.empty() && s.front() == '+')
    {
        s.remove_prefix(1);
    }
    if (s.empty())
    {
        return false;
    }
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Where a reader fault is reported: "<source>:<line>: <path>: <message>".
struct ReadContext
{
    // Only a view: the caller's text must outlive the read.
    std::string_view source;
    /// Where members that name no field go, when someone asks (the battle ignores them).
    std::vector<std::string>* unknown = nullptr;

    [[noreturn]] void Fail(const JsonValue& at, const FieldPath& path, const std::string& message) const
    {
        std::string where = source.empty() ? std::string("line ") : std::string(source) + ":";
        where += std::to_string(at.line);
        const std::string text = path.Text();
        throw AbilityError(where + ": " + (text.empty() ? std::string("(root)") : text) + ": " + message);
    }
};

// Which kind of scalar it was is not passed on: the type of the field decides how the text is
// parsed. The returned reference points into v and lives no longer than the document does.
const std::string& TextOf(const ReadContext& ctx, const JsonValue& v, const FieldPath& path)
{
    if (v.kind == JsonValue::Kind::Null)
    {
        ctx.Fail(v, path, "null where a value is needed");
    }
    if (v.IsContainer())
    {
        ctx.Fail(v, path, "an object or array where a value is needed");
    }
    return v.text;
}

// ParseEnum knows nothing of documents, so its error is caught here and thrown again with the line
// and the path in front.
std::int32_t ReadEnum(const ReadContext& ctx, const EnumInfo& info, const JsonValue& v, const FieldPath& path)
{
    try
    {
        return Serializer::ParseEnum(info, TextOf(ctx, v, path));
    }
    catch (const AbilityError& e)
    {
        ctx.Fail(v, path, e.what());
    }
}

float ReadFloat(const ReadContext& ctx, const JsonValue& v, const FieldPath& path)
{
    float f = 0.0f;
    if (!ParseFloatText(TextOf(ctx, v, path), f))
    {
        ctx.Fail(v, path, "malformed number \"" + v.text + "\"");
    }
    return f;
}

// Reads "(1.0, 2.0)" and "1.0, 2.0" alike: parentheses at both ends are stripped, the rest is
// split at commas, and each part may have blanks around it. Fewer than N parts is a fault; reading
// ends after the Nth part.
template <std::size_t N>
std::array<float, N> ReadVector(const ReadContext& ctx, const JsonValue& v, const FieldPath& path)
{
    std::string_view s = TextOf(ctx, v, path);
    while (!s.empty() && (s.front() == '(' || s.front() == ')'))
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == '(' || s.back() == ')'))
    {
        s.remove_suffix(1);
    }
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i)
    {
        const std::size_t comma = s.find(',');
        // When no comma is left, npos makes substr take the whole rest, which is then the last
        // part.
        const std::string_view part = s.substr(0, comma);
        if (!ParseFloatText(part, out[i]))
        {
            ctx.Fail(v, path, "malformed vector \"" + v.text + "\"");
        }
        if (comma == std::string_view::npos)
        {
            if (i + 1 < N)
            {
                ctx.Fail(v, path, "vector \"" + v.text + "\" has too few parts");
            }
            break;
        }
        s.remove_prefix(comma + 1);
    }
    return out;
}

const JsonValue& ArrayOf(const ReadContext& ctx, const JsonValue& v, const FieldPath& path)
{
    if (v.kind != JsonValue::Kind::Array)
    {
        ctx.Fail(v, path,
                 v.kind == JsonValue::Kind::Null ? "null where a list is needed" : "a list is needed");
    }
    return v;
}

// Declared ahead because ReadField and ReadRecord call each other for nested records.
std::shared_ptr<Record> ReadRecord(const ReadContext& ctx, const JsonValue& v, const ClassInfo& declared,
                                   const FieldPath& path);

// Stores one JSON value in one field. The address comes untyped from the field table, so each cast
// must name exactly the type that belongs to the kind; a mismatch would compile and write over the
// wrong memory. A fault leaves the record partly filled, but ReadRecord holds it in a local
// pointer that the exception releases.
void ReadField(const ReadContext& ctx, Record& record, const FieldInfo& f, const JsonValue& v,
               const FieldPath& path)
{
    switch (f.kind)
    {
        case FieldKind::String:
            *static_cast<std::string*>(f.address(record)) = TextOf(ctx, v, path);
            break;
        case FieldKind::Enum:
            f.setEnum(record, ReadEnum(ctx, *f.enumInfo, v, path));
            break;
        // Only the exact text "1" is true; other texts, "true" among them, give false and no
        // fault.
        case FieldKind::Bool:
            *static_cast<bool*>(f.address(record)) = TextOf(ctx, v, path) == "1";
            break;
        case FieldKind::Vector2:
        {
            const auto c = ReadVector<2>(ctx, v, path);
            *static_cast<FloatVector2*>(f.address(record)) = {c[0], c[1]};
            break;
        }
        case FieldKind::Vector3:
        {
            const auto c = ReadVector<3>(ctx, v, path);
            *static_cast<FloatVector3*>(f.address(record)) = {c[0], c[1], c[2]};
            break;
        }
        case FieldKind::Int:
        {
            // Parsed as 64 bits so that the range can be tested before narrowing: 2147483648
            // parses, then fails the check instead of wrapping to a negative number.
            std::int64_t n = 0;
            if (!ParseIntText(TextOf(ctx, v, path), n) || n < std::numeric_limits<std::int32_t>::min() ||
                n > std::numeric_limits<std::int32_t>::max())
            {
                ctx.Fail(v, path, "malformed integer \"" + v.text + "\"");
            }
            *static_cast<std::int32_t*>(f.address(record)) = static_cast<std::int32_t>(n);
            break;
        }
        case FieldKind::Float:
            *static_cast<float*>(f.address(record)) = ReadFloat(ctx, v, path);
            break;
        case FieldKind::Expression:
            *static_cast<Expression*>(f.address(record)) = NoNameExpressionValue::Parse(TextOf(ctx, v, path));
            break;
        case FieldKind::Record:
        {
            auto child = ReadRecord(ctx, v, *f.declared(), path);
            // ReadRecord has already matched the class with the declared one; this is the second
            // check, made where the typed pointer is stored.
            if (!f.setRecord(record, std::move(child)))
            {
                ctx.Fail(v, path, "value of the wrong class");
            }
            break;
        }
        case FieldKind::RecordList:
        {
            const JsonValue& a = ArrayOf(ctx, v, path);
            f.listNew(record);
            for (std::size_t i = 0; i < a.elements.size(); ++i)
            {
                // Points at the parent path on the stack, so it must not outlive this call. The
                // text of a path is asked for only when something is reported.
                const FieldPath at{.parent = &path, .index = i};
                if (!f.listAppend(record, ReadRecord(ctx, a.elements[i], *f.declared(), at)))
                {
                    ctx.Fail(a.elements[i], at, "element of the wrong class");
                }
            }
            break;
        }
        case FieldKind::ExpressionList:
        {
            const JsonValue& a = ArrayOf(ctx, v, path);
            f.listNew(record);
            for (std::size_t i = 0; i < a.elements.size(); ++i)
            {
                const FieldPath at{.parent = &path, .index = i};
                f.listAppend(record, NoNameExpressionValue::Parse(TextOf(ctx, a.elements[i], at)));
            }
            break;
        }
        case FieldKind::FloatList:
        {
            const JsonValue& a = ArrayOf(ctx, v, path);
            // Filled aside and stored only after the last element was read, so a fault leaves the
            // field's former list in place.
            auto list = std::make_shared<std::vector<float>>();
            for (std::size_t i = 0; i < a.elements.size(); ++i)
            {
                list->push_back(ReadFloat(ctx, a.elements[i], FieldPath{.parent = &path, .index = i}));
            }
            *static_cast<PlainList<float>*>(f.address(record)) = std::move(list);
            break;
        }
        case FieldKind::Vector3List:
        {
            const JsonValue& a = ArrayOf(ctx, v, path);
            auto list = std::make_shared<std::vector<FloatVector3>>();
            for (std::size_t i = 0; i < a.elements.size(); ++i)
            {
                const auto c = ReadVector<3>(ctx, a.elements[i], FieldPath{.parent = &path, .index = i});
                list->push_back({c[0], c[1], c[2]});
            }
            *static_cast<PlainList<FloatVector3>*>(f.address(record)) = std::move(list);
            break;
        }
        case FieldKind::EnumList:
        {
            const JsonValue& a = ArrayOf(ctx, v, path);
            f.listDrop(record);
            for (std::size_t i = 0; i < a.elements.size(); ++i)
            {
                f.enumListAppend(record, ReadEnum(ctx, *f.enumInfo, a.elements[i],
                                                  FieldPath{.parent = &path, .index = i}));
            }
            break;
        }
    }
}

// The declared class is the one assumed for this place, and "$type" may replace it by a class
// derived from it. Fields are visited in table order, not in document order, and a field the
// document does not mention keeps the value that make gave it.
std::shared_ptr<Record> ReadRecord(const ReadContext& ctx, const JsonValue& v, const ClassInfo& declared,
                                   const FieldPath& path)
{
    if (v.kind != JsonValue::Kind::Object)
    {
        ctx.Fail(v, path,
                 v.kind == JsonValue::Kind::Null ? "null where a value is needed"
                                                 : "an object is needed for " + declared.FullName());
    }
    const ClassInfo* cls = &declared;
    if (const JsonValue* type = v.Find("$type"))
    {
        const std::string& name =
            TextOf(ctx, *type, FieldPath{.parent = &path, .name = ".$type", .suffix = true});
        cls = RecordRegistry::Find(name);
        // A class marked asText is written as a plain string, never as an object, so an object may
        // not name it.
        if (!cls || cls->asText)
        {
            ctx.Fail(*type, path, "$type: AbilitySystem." + name + " is null.");
        }
        // Without this test a document could put an unrelated class into a field whose users
        // expect the declared one.
        if (!cls->IsA(declared))
        {
            ctx.Fail(*type, path,
                     "$type: " + cls->FullName() + " cannot be stored as " + declared.FullName());
        }
    }
    // Tested only after "$type" is resolved, because an abstract declared class is fine as long as
    // the document names a concrete one.
    if (!cls->make)
    {
        ctx.Fail(v, path, "cannot make the abstract class " + cls->FullName() + " (\"$type\" is missing)");
    }
    std::shared_ptr<Record> record = cls->make();
    for (const FieldInfo* f : cls->all)
    {
        if (const JsonValue* member = v.Find(f->name))
        {
            ReadField(ctx, *record, *f, *member, FieldPath{.parent = &path, .name = f->name});
        }
    }
    // Compares the document's members with the class's fields, so it is done only for a caller who
    // passed a list. An unknown member is noted and never stops the read; "$type" is exempt
    // because it is no field.
    if (ctx.unknown != nullptr)
    {
        for (const JsonMember& member : v.members)
        {
            const bool known = member.key == "$type" ||
                               std::any_of(cls->all.begin(), cls->all.end(),
                                           [&](const FieldInfo* f) { return f->name == member.key; });
            if (!known)
            {
                const std::string at = path.Text();
                ctx.unknown->push_back(
                    (ctx.source.empty() ? std::string("line ") : std::string(ctx.source) + ":") +
                    std::to_string(member.value.line) + ": " + (at.empty() ? "" : at + ".") + member.key +
                    ": " + cls->FullName() + " has no such field");
            }
        }
    }
    return record;
}

// ---- writing ----

constexpr std::string_view kLineBreak = "\r\n";

// Two blanks for each level. The level must not be negative, since the cast would turn it into a
// huge count.
void Indent(std::string& out, int level)
{
    out.append(static_cast<std::size_t>(level) * 2, ' ');
}

// Writing recurses into nested records, so this limit also stops a record that contains itself
// from recursing without end. A level equal to the limit still passes.
void CheckLevel(int level)
{
    if (level > Serializer::kMaxWriteLevel)
    {
        throw AbilityError("nested deeper than " + std::to_string(Serializer::kMaxWriteLevel) +
                           " levels: cannot be written");
    }
}

void WriteRecord(std::string& out, const Record& record, const ClassInfo* declared, int level);

// Opens a member or element line at `level`.
void Separator(std::string& out, bool& first, int level)
{
    CheckLevel(level);
    // The comma goes in front of every entry but the first, so fields can be skipped without
    // leaving a trailing comma behind.
    if (!first)
    {
        out += ',';
    }
    first = false;
    out += kLineBreak;
    Indent(out, level);
}

void CloseContainer(std::string& out, int level, char close)
{
    out += kLineBreak;
    Indent(out, level);
    out += close;
}

// Puts each element on its own line, one level deeper than the array. The callback writes just the
// element, as the comma, line break and indent come from Separator.
template <typename Each>
void WriteArray(std::string& out, std::size_t count, int level, Each&& each)
{
    if (count == 0)
    {
        out += "[]";
        return;
    }
    out += '[';
    bool first = true;
    for (std::size_t i = 0; i < count; ++i)
    {
        Separator(out, first, level + 1);
        each(i);
    }
    CloseContainer(out, level, ']');
}

// Call it only for a field that IsDefault turned down: a null record or plain list would be
// dereferenced here without a check.
void WriteField(std::string& out, const Record& constRecord, const FieldInfo& f, int level)
{
    Record& record = const_cast<Record&>(constRecord);  // the accessors only read here
    switch (f.kind)
    {
        case FieldKind::String:
            out += Serializer::Quote(*static_cast<const std::string*>(f.address(record)));
            break;
        case FieldKind::Enum:
            out += Serializer::Quote(Serializer::EnumText(*f.enumInfo, f.getEnum(record)));
            break;
        // Quoted digits, matching the text "1" that ReadField tests for.
        case FieldKind::Bool:
            out += *static_cast<const bool*>(f.address(record)) ? "\"1\"" : "\"0\"";
            break;
        case FieldKind::Vector2:
            out += Serializer::Quote(
                Serializer::VectorText(*static_cast<const FloatVector2*>(f.address(record))));
            break;
        case FieldKind::Vector3:
            out += Serializer::Quote(
                Serializer::VectorText(*static_cast<const FloatVector3*>(f.address(record))));
            break;
        case FieldKind::Int:
            out += std::to_string(*static_cast<const std::int32_t*>(f.address(record)));
            break;
        case FieldKind::Float:
            out += Serializer::FloatText(*static_cast<const float*>(f.address(record)));
            break;
        case FieldKind::Expression:
        {
            // An absent expression where a new record has one is written "0", which reads back absent.
            const auto& e = *static_cast<const Expression*>(f.address(record));
            out += Serializer::Quote(e ? e->ToString() : std::string("0"));
            break;
        }
        case FieldKind::Record:
            // Handing over the declared class lets WriteRecord decide whether the reader needs a
            // "$type".
            WriteRecord(out, *f.getRecord(record), f.declared(), level);
            break;
        case FieldKind::RecordList:
            WriteArray(out, f.listSize(record), level,
                       [&](std::size_t i)
                       {
                           // ReadRecord refuses null in a list, so an absent element is refused
                           // here instead of producing a document that cannot be read back.
                           const auto element = f.listAt(record, i);
                           if (!element)
                           {
                               throw AbilityError(std::string(f.name) + ": a list element is absent");
                           }
                           WriteRecord(out, *element, f.declared(), level + 1);
                       });
            break;
        case FieldKind::ExpressionList:
            WriteArray(out, f.listSize(record), level,
                       [&](std::size_t i)
                       {
                           // An absent element reads as 0; written so, it reads back absent again.
                           const auto element =
                               std::static_pointer_cast<NoNameExpressionValue>(f.listAt(record, i));
                           out += Serializer::Quote(element ? element->ToString() : std::string("0"));
                       });
            break;
        case FieldKind::FloatList:
        {
            const auto& list = **static_cast<const PlainList<float>*>(f.address(record));
            WriteArray(out, list.size(), level,
                       [&](std::size_t i) { out += Serializer::FloatText(list[i]); });
            break;
        }
        case FieldKind::Vector3List:
        {
            const auto& list = **static_cast<const PlainList<FloatVector3>*>(f.address(record));
            WriteArray(out, list.size(), level,
                       [&](std::size_t i) { out += Serializer::Quote(Serializer::VectorText(list[i])); });
            break;
        }
        case FieldKind::EnumList:
            WriteArray(
                out, f.enumListSize(record), level,
                [&](std::size_t i)
                { out += Serializer::Quote(Serializer::EnumText(*f.enumInfo, f.enumListAt(record, i))); });
            break;
    }
}

// The declared class is what the reader will assume in this place, so "$type" is written only when
// the actual class differs. JsonSeri passes the record's own class, so the root carries no "$type"
// and must be read back with that same class as root.
void WriteRecord(std::string& out, const Record& record, const ClassInfo* declared, int level)
{
    const ClassInfo& cls = record.Class();
    // The cast is valid only as long as NoNameExpressionValue, or a class derived from it, is what
    // carries the asText mark.
    if (cls.asText)
    {
        out += Serializer::Quote(static_cast<const NoNameExpressionValue&>(record).ToString());
        return;
    }
    out += '{';
    bool first = true;
    if (declared && declared != &cls)
    {
        Separator(out, first, level + 1);
        out += "\"$type\": ";
        out += Serializer::Quote(cls.name);
    }
    for (const FieldInfo* f : cls.all)
    {
        // The test comes before the separator, so a skipped field leaves neither comma nor empty
        // line. On reading, the missing key lets the new record keep its own value.
        if (Serializer::IsDefault(record, *f))
        {
            continue;
        }
        Separator(out, first, level + 1);
        out += Serializer::Quote(f->name);
        out += ": ";
        WriteField(out, record, *f, level + 1);
    }
    // A record with nothing to write still gets a line break between its braces, unlike an empty
    // array, which stays "[]".
    CloseContainer(out, level, '}');
}

}  // namespace

// Views the bytes in place without copying them; they need no terminating zero, as the length goes
// along.
std::shared_ptr<Record> Serializer::Deserialize(std::span<const std::uint8_t> bytes, const ClassInfo& root,
                                                std::string_view source)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return JsonDeseri(root, text, source);
}

std::shared_ptr<Record> Serializer::JsonDeseri(const ClassInfo& root, std::string_view text,
                                               std::string_view source, std::vector<std::string>* unknown)
{
    JsonValue document;
    try
    {
        // The depth is limited while parsing. ReadRecord descends only as deep as the parsed
        // document does, so it needs no limit of its own.
        document = ParseJson(text, kMaxReadDepth);
    }
    catch (const AbilityError& e)
    {
        // The parser is not told the source, so its name is put in front of the message here.
        throw AbilityError(source.empty() ? std::string(e.what()) : std::string(source) + ": " + e.what());
    }
    const ReadContext ctx{source, unknown};
    return ReadRecord(ctx, document, root, FieldPath{});
}

std::vector<std::uint8_t> Serializer::Serialize(const Record& record)
{
    const std::string text = JsonSeri(record, 0);
    return {text.begin(), text.end()};
}

// The level indents the lines after the first; the opening brace is written where the text begins,
// without an indent.
std::string Serializer::JsonSeri(const Record& record, int level)
{
    std::string out;
    WriteRecord(out, record, &record.Class(), level);
    out += kLineBreak;
    return out;
}

// Reads a single member, a decimal 32-bit number, or several of either joined by bars. With A = 1
// and B = 4, "A | B" gives 5, and so does "1 | 4". Names must match exactly and are tried before
// numbers. Empty text gives 0, and empty parts between bars are skipped.
std::int32_t Serializer::ParseEnum(const EnumInfo& info, std::string_view text)
{
    const auto one = [&](std::string_view part) -> std::int32_t
    {
        for (const EnumMember& m : info.members)
        {
            if (m.name == part)
            {
                return m.value;
            }
        }
        std::int64_t n = 0;
        if (ParseIntText(part, n) && n >= std::numeric_limits<std::int32_t>::min() &&
            n <= std::numeric_limits<std::int32_t>::max())
        {
            return static_cast<std::int32_t>(n);
        }
        throw AbilityError("\"" + std::string(part) + "\" is not a member of " + std::string(info.name));
    };
    if (text.find('|') == std::string_view::npos)
    {
        const std::string_view part = Trim(text);
        return part.empty() ? 0 : one(part);
    }
    // Collected unsigned so that negative members join in as plain bits: a member of -1 sets all
    // 32, and converting back gives -1 again.
    std::uint32_t bits = 0;
    while (true)
    {
        const std::size_t bar = text.find('|');
        const std::string_view part = Trim(text.substr(0, bar));
        if (!part.empty())
        {
            bits |= static_cast<std::uint32_t>(one(part));
        }
        if (bar == std::string_view::npos)
        {
            break;
        }
        text.remove_prefix(bar + 1);
    }
    return static_cast<std::int32_t>(bits);
}

// An exact match wins, so a member that stands for a combination is preferred to its parts.
// Otherwise the names of the members sharing a bit with the value are joined: with A = 1, B = 2
// and C = 4, the value 5 becomes "A | C", which ParseEnum reads as 5.
std::string Serializer::EnumText(const EnumInfo& info, std::int32_t value)
{
    // Sorts a copy, leaving the shared table as declared. The unsigned comparison puts negative
    // values last, and the stable sort lets the member declared first win among equal values.
    std::vector<EnumMember> sorted = info.members;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const EnumMember& a, const EnumMember& b)
                     { return static_cast<std::uint32_t>(a.value) < static_cast<std::uint32_t>(b.value); });
    for (const EnumMember& m : sorted)
    {
        if (m.value == value)
        {
            return std::string(m.name);
        }
    }
    std::string out;
    for (const EnumMember& m : sorted)
    {
        // A member of -1 has every bit set and would match any value but 0, so it is left out; a
        // member of 0 drops out by itself, as it shares no bit.
        if (m.value != -1 && (m.value & value) != 0)
        {
            if (!out.empty())
            {
                out += " | ";
            }
            out += m.name;
        }
    }
    return out;
}

namespace
{

// One decimal, ties away from zero.
std::string OneDecimal(float f)
{
    if (!std::isfinite(f))
    {
        throw AbilityError("a vector component is not a finite number");
    }
    // For example, 1.25 becomes 12.5 tenths and rounds to 13, which is written as "1.3"; -1.25
    // gives "-1.3".
    const double tenths = std::round(static_cast<double>(f) * 10.0);  // exact: a float times 10 fits a double
    // Below this bound the tenths fit a 64-bit integer and whole numbers are exact in a double, so
    // the cast loses nothing.
    if (std::fabs(tenths) < 9.0e15)
    {
        const auto n = static_cast<std::int64_t>(tenths);
        const std::int64_t whole = (n < 0 ? -n : n) / 10;
        const std::int64_t decimal = (n < 0 ? -n : n) % 10;
        // The sign is taken from f when the tenths round to 0, since the integer 0 has none: -0.04
        // is written as "-0.0".
        const bool negative = n < 0 || (n == 0 && std::signbit(f));
        return (negative ? "-" : "") + std::to_string(whole) + "." + std::to_string(decimal);
    }
    // Floats this large are whole numbers, so no tie can arise in the formatting. The largest has
    // 39 digits, which fit the buffer together with sign, point and decimal.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(f));
    return buffer;
}

}  // namespace

// Gives the form that ReadVector takes, with one decimal kept: a component of 0.25 reads back as
// 0.3.
std::string Serializer::VectorText(FloatVector2 v)
{
    return "(" + OneDecimal(v.x) + ", " + OneDecimal(v.y) + ")";
}

std::string Serializer::VectorText(FloatVector3 v)
{
    return "(" + OneDecimal(v.x) + ", " + OneDecimal(v.y) + ", " + OneDecimal(v.z) + ")";
}

// Without a format or precision, std::to_chars gives the shortest text that reads back as the same
// float, so 0.1f is written as "0.1" and no digits are lost. Infinity and NaN have no form in JSON
// and are refused, just as ParseFloatText refuses them.
std::string Serializer::FloatText(float f)
{
    if (!std::isfinite(f))
    {
        throw AbilityError("a float is not a finite number and cannot be written");
    }
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    return std::string(buffer, ptr);
}

// Adds the surrounding quotes and escapes what JSON does not allow inside a string. Bytes from
// 0x80 up are copied as they are, so UTF-8 text passes through unchanged.
std::string Serializer::Quote(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text)
    {
        switch (c)
        {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Where char is signed, bytes of a UTF-8 sequence are negative; without the cast
                // they would count as control characters and be escaped.
                if (static_cast<unsigned char>(c) < 0x20)
                {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                    out += buffer;
                }
                else
                {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

// Tells WriteRecord which keys to leave out, by comparing with zero or empty; only expressions
// take the field's own default into account. Returning true for a null record or list is also what
// keeps WriteField from dereferencing it.
bool Serializer::IsDefault(const Record& constRecord, const FieldInfo& f)
{
    // The accessors take a non-const record; nothing is changed through it here.
    Record& record = const_cast<Record&>(constRecord);
    switch (f.kind)
    {
        case FieldKind::String:
            return static_cast<const std::string*>(f.address(record))->empty();
        case FieldKind::Bool:
            return !*static_cast<const bool*>(f.address(record));
        case FieldKind::Int:
            return *static_cast<const std::int32_t*>(f.address(record)) == 0;
        case FieldKind::Float:
            // NaN is unequal to 0, so it is not skipped and FloatText gets to refuse it.
            return *static_cast<const float*>(f.address(record)) == 0.0f;
        case FieldKind::Enum:
            return f.getEnum(record) == 0;
        case FieldKind::Vector2:
        {
            const auto v = *static_cast<const FloatVector2*>(f.address(record));
            // Compares the squared length, which saves the root: a vector shorter than about
            // 0.00001 counts as zero, whichever way it points.
            return v.x * v.x + v.y * v.y < 9.9999994e-11f;
        }
        case FieldKind::Vector3:
        {
            const auto v = *static_cast<const FloatVector3*>(f.address(record));
            return v.x * v.x + v.y * v.y + v.z * v.z < 9.9999994e-11f;
        }
        case FieldKind::Expression:
        {
            // Written so that reading gives the same number back and writing again gives the same
            // text: "0" and absent both read as 0, but a key left out reads as the record's default.
            const auto& e = *static_cast<const Expression*>(f.address(record));
            if (!e)
            {
                // Absent can be left out only when a new record has no expression either;
                // otherwise the key must be written, or the default would come back in its place.
                return !f.defaultPresent;
            }
            // With a default of "5" the text "0" has to be written; with a default of "0", or
            // none, leaving it out reads as the same number.
            return e->ToString() == "0" && (!f.defaultPresent || f.defaultText == "0");
        }
        case FieldKind::Record:
            return !f.getRecord(record);
        case FieldKind::RecordList:
        case FieldKind::ExpressionList:
        {
            const std::size_t n = f.listSize(record);
            // The largest size is no real count; treating it like an empty list keeps WriteArray
            // from looping over it.
            return n == 0 || n == std::numeric_limits<std::size_t>::max();
        }
        case FieldKind::FloatList:
        {
            const auto& list = *static_cast<const PlainList<float>*>(f.address(record));
            return !list || list->empty();
        }
        case FieldKind::Vector3List:
        {
            const auto& list = *static_cast<const PlainList<FloatVector3>*>(f.address(record));
            return !list || list->empty();
        }
        case FieldKind::EnumList:
        {
            const std::size_t n = f.enumListSize(record);
            return n == 0 || n == std::numeric_limits<std::size_t>::max();
        }
    }
    // Every case above returns, so this is reached only for a kind that has no case.
    return true;
}

}  // namespace AbilitySystem

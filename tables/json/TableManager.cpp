/*
 * Parses table cells from text by type name. ParseData takes off array suffixes first, then asks
 * GetDataType about the remaining name and recurses with element or argument names until it
 * reaches scalars, vectors, ranges or registered types. Registered parsers and the text loader sit
 * in one shared registry, so RegisterType must run before a cell names that type. Failures go two
 * ways: malformed scalars and exceptions from registered parsers are reported and give an empty
 * cell, while unknown types and badly shaped vectors, ranges, tuples and dictionary pairs throw to
 * the caller.
 */
#include "tables/json/TableManager.h"

#include "core/log/BDebug.h"

#include <algorithm>
#include <charconv>

namespace dm::tables
{

namespace
{

struct Registry
{
    TableManager::TextLoader loader;
    std::map<std::string, TableManager::TextParser, std::less<>> types;
};

// Created on first use, so types can be registered during static initialisation of other files.
Registry& State()
{
    static Registry registry;
    return registry;
}

std::string_view Trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
    {
        return {};
    }
    // A first kept character exists here, so the search for the last one cannot fail.
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Drops every leading and trailing character of `chars`.
std::string_view TrimChars(std::string_view s, std::string_view chars)
{
    while (!s.empty() && chars.find(s.front()) != std::string_view::npos)
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && chars.find(s.back()) != std::string_view::npos)
    {
        s.remove_suffix(1);
    }
    return s;
}

// Keeps empty pieces: "a,,b" gives three, and an empty text gives one empty piece rather than
// none.
std::vector<std::string> Split(std::string_view s, char by)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i)
    {
        if (i == s.size() || s[i] == by)
        {
            parts.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Splits at the commas outside parentheses, so "(1,2),(3,4)" gives two pieces and a text holding "_"
// stays whole.
std::vector<std::string> SplitTopLevel(std::string_view s)
{
    std::vector<std::string> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i)
    {
        if (i < s.size() && s[i] == '(')
        {
            ++depth;
        }
        else if (i < s.size() && s[i] == ')')
        {
            --depth;
        }
        else if (i == s.size() || (s[i] == ',' && depth <= 0))
        {
            // The end of the text closes the last piece even when a parenthesis is still open.
            // Callers trim outer parentheses first, so "(3,(1,2))" arrives as "3,(1,2" and must
            // still give "3" and "(1,2".
            parts.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

template <class T>
T Number(std::string_view raw)
{
    std::string_view s = Trim(raw);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+')
    {
        s.remove_prefix(1);
    }
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole trimmed text must be one number in T's range; "12a" stops early at the "a" and
    // throws.
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty())
    {
        throw std::invalid_argument("not a number");
    }
    return value;
}

bool Boolean(std::string_view raw)
{
    std::string s(Trim(raw));
    // Taking an unsigned char matters: std::tolower is undefined for negative char values. "TRUE"
    // and "True" pass, "1" does not.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (s == "true")
    {
        return true;
    }
    if (s == "false")
    {
        return false;
    }
    throw std::invalid_argument("not a boolean");
}

// An empty text is the zero vector.
std::vector<float> Components(std::string_view raw, std::size_t n)
{
    if (Trim(raw).empty())
    {
        return std::vector<float>(n, 0.0f);
    }
    const std::string_view inner = TrimChars(Trim(raw), "()");
    std::vector<std::string> parts = Split(inner, ',');
    // Without a comma, underscores separate the parts, the form TempCollectionText produces:
    // "(1_2)" and "(1,2)" give the same vector.
    if (parts.size() <= 1)
    {
        parts = Split(inner, '_');
    }
    if (parts.size() < n)
    {
        throw std::invalid_argument("expected " + std::to_string(n) + " components");
    }
    std::vector<float> out;
    // Parts beyond n are ignored, but an empty part among the first n throws, unlike a wholly
    // empty text.
    for (std::size_t i = 0; i < n; ++i)
    {
        out.push_back(Number<float>(parts[i]));
    }
    return out;
}

// Names match exactly, including case: "Vector2" is known, "vector2" is not.
const std::map<std::string_view, CellType::Kind>& BuiltIns()
{
    using K = CellType::Kind;
    static const std::map<std::string_view, K> names = {
        {"string", K::String},     {"int", K::Int},         {"long", K::Long},
        {"short", K::Short},       {"char", K::Char},       {"bool", K::Bool},
        {"float", K::Float},       {"double", K::Double},   {"Timestamp", K::Timestamp},
        {"RangeInt", K::RangeInt}, {"Vector2", K::Vector2}, {"Vector3", K::Vector3},
        {"Vector4", K::Vector4},
    };
    return names;
}

// A scalar or vector cell; an empty text gives the type's default value (none for a time stamp).
Cell Scalar(const CellType& type, std::string_view raw)
{
    using K = CellType::Kind;
    const bool empty = Trim(raw).empty();
    switch (type.kind)
    {
        case K::Int:
            return {empty ? 0 : Number<std::int32_t>(raw)};
        case K::Long:
            return {empty ? std::int64_t{0} : Number<std::int64_t>(raw)};
        case K::Short:
            // The typed zero keeps the conditional a 16-bit type; a plain 0 would widen both
            // branches to int, and the cell would get an int.
            return {empty ? std::int16_t{0} : Number<std::int16_t>(raw)};
        case K::Char:
            // The text is not trimmed, so a single space is a valid character. Size counts bytes,
            // so a character of several UTF-8 bytes is refused.
            if (raw.size() > 1)
            {
                throw std::invalid_argument("not one character");
            }
            return {raw.empty() ? '\0' : raw[0]};
        case K::Bool:
            return {empty ? false : Boolean(raw)};
        case K::Float:
            return {empty ? 0.0f : Number<float>(raw)};
        case K::Double:
            return {empty ? 0.0 : Number<double>(raw)};
        case K::Timestamp:
            return empty ? Cell{} : Cell{Table::Timestamp::Parse(raw)};
        default:
            break;
    }
    throw std::invalid_argument("not a scalar type");
}

}  // namespace

// GetDict keeps each table after its first load, so a loader set later does not affect tables
// already read.
void TableManager::SetLoader(TextLoader loader)
{
    State().loader = std::move(loader);
}

// A repeated name replaces the earlier parser. An empty parser is accepted here and makes
// ParseData throw when a cell uses the type.
void TableManager::RegisterType(std::string name, TextParser parser)
{
    State().types[std::move(name)] = std::move(parser);
}

std::string TableManager::LoadText(const std::string& name)
{
    return State().loader ? State().loader(name) : std::string();
}

std::string TableManager::TempCollectionText(std::string_view rawText)
{
    std::string out(rawText);
    int depth = 0;
    for (char& c : out)
    {
        // "(1,2),(3,4)" becomes "(1_2),(3_4)": the depth is 1 at the inner commas and 0 at the
        // middle one, so a plain split at commas then keeps the groups whole.
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == ',' && depth > 0)
        {
            c = '_';
        }
    }
    return out;
}

std::vector<std::string> TableManager::GetGenericTypes(std::string_view stype)
{
    std::vector<std::string> names;
    // Takes the first "<" and the first ">", so argument lists do not nest:
    // "Tuple<int,Tuple<int,int>>" yields the argument "Tuple<int", which GetDataType rejects.
    const auto open = stype.find('<');
    const auto close = stype.find('>');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    {
        return names;
    }
    for (const std::string& part : Split(stype.substr(open + 1, close - open - 1), ','))
    {
        if (const std::string_view name = Trim(part); !name.empty())
        {
            names.emplace_back(name);
        }
    }
    return names;
}

CellType TableManager::GetDataType(std::string_view stype)
{
    using K = CellType::Kind;
    const std::string_view name = Trim(stype);
    CellType type;
    // The trimmed name is kept because ParseData passes the names in args back to itself, and it
    // compares "string" exactly.
    type.name = std::string(name);
    if (name.find('<') != std::string_view::npos && name.find('>') != std::string_view::npos)
    {
        const std::string_view base = Trim(name.substr(0, name.find('<')));
        for (const std::string& arg : GetGenericTypes(name))
        {
            type.args.push_back(GetDataType(arg));
        }
        // "Dictionary<int,string>" arrives here with two resolved arguments; an unknown argument
        // has already thrown in the recursion.
        if (base == "Dictionary" && type.args.size() == 2)
        {
            type.kind = K::Dictionary;
            return type;
        }
        if (base == "Tuple" && !type.args.empty() && type.args.size() <= 7)
        {
            type.kind = K::Tuple;
            return type;
        }
        throw std::invalid_argument("数据类型不存在: " + std::string(name));
    }
    if (name.size() > 2 && name.ends_with("[]"))
    {
        type.kind = K::Array;
        type.args.push_back(GetDataType(name.substr(0, name.size() - 2)));
        return type;
    }
    // Built-in names are tried before registered ones, so registering a name such as "int" does
    // not change how it parses.
    if (const auto it = BuiltIns().find(name); it != BuiltIns().end())
    {
        type.kind = it->second;
        return type;
    }
    if (State().types.contains(name))
    {
        type.kind = K::Registered;
        return type;
    }
    throw std::invalid_argument("数据类型不存在: " + std::string(name));
}

Cell TableManager::ParseData(std::string_view rawData, std::string_view stype,
                             std::vector<std::string>* errors)
{
    using K = CellType::Kind;
    // Text is returned as it stands, surrounding spaces included, and is never reported as
    // malformed.
    if (stype == "string")
    {
        return {std::string(rawData)};
    }
    // This test must come before the one for "[]", which would match as well and split the inner
    // arrays at their commas.
    if (stype.ends_with("[][]"))
    {
        const std::string element = std::string(stype.substr(0, stype.size() - 4)) + "[]";
        // Called only for its exception: an unknown element type throws even when the cell is
        // empty and no element is parsed.
        GetDataType(element);
        // Takes exactly one bracket off each end. TrimChars would also eat the brackets of the
        // first and last inner arrays.
        const std::string_view inner =
            rawData.size() >= 2 ? rawData.substr(1, rawData.size() - 2) : std::string_view{};
        // Each shortest bracketed group "[...]" is one inner array.
        CellArray outer;
        // "[[1,2],[3]]" is now "[1,2],[3]": the first pass takes "[1,2]", the next starts after it
        // and takes "[3]". Text between the groups is skipped.
        for (std::size_t at = inner.find('['); at != std::string_view::npos; at = inner.find('[', at))
        {
            const std::size_t close = inner.find(']', at + 1);
            if (close == std::string_view::npos)
            {
                // An unclosed group ends the scan; the arrays found before it are kept.
                break;
            }
            Cell item = ParseData(inner.substr(at, close - at + 1), element, errors);
            if (std::holds_alternative<CellArray>(item.value))
            {
                outer.items.push_back(std::move(item));
            }
            at = close + 1;
        }
        return {std::move(outer)};
    }
    if (stype.ends_with("[]"))
    {
        const std::string element(stype.substr(0, stype.size() - 2));
        GetDataType(element);
        const std::string_view inner = TrimChars(Trim(rawData), "[]");
        CellArray array;
        // Splitting an empty text would give one empty piece, and so an array of one default
        // element instead of none.
        if (!inner.empty())
        {
            for (const std::string& piece : SplitTopLevel(inner))
            {
                // Pieces are not trimmed: numbers trim themselves, but string elements keep their
                // spaces. A malformed number leaves an empty cell in its place, so "[1,x,3]" as
                // int[] still has three items.
                array.items.push_back(ParseData(piece, element, errors));
            }
        }
        return {std::move(array)};
    }
    const CellType type = GetDataType(stype);
    switch (type.kind)
    {
        case K::Dictionary:
        {
            CellMap map;
            const std::string_view inner = TrimChars(Trim(rawData), "[]");
            if (!inner.empty())
            {
                for (const std::string& piece : SplitTopLevel(inner))
                {
                    // Drops all outer parentheses, so "(1,(2,3))" becomes "1,(2,3". The first
                    // comma gives the key "1" and the value "(2,3", whose missing parenthesis does
                    // not matter because the vector branch trims them too.
                    const std::string_view pair = TrimChars(Trim(piece), "()");
                    const auto comma = pair.find(',');
                    if (comma == std::string_view::npos)
                    {
                        throw std::invalid_argument("dictionary pair without a comma: " + piece);
                    }
                    // Pairs are appended in text order with no check for repeated keys.
                    map.pairs.emplace_back(
                        ParseData(Trim(pair.substr(0, comma)), type.args[0].name, errors),
                        ParseData(Trim(pair.substr(comma + 1)), type.args[1].name, errors));
                }
            }
            return {std::move(map)};
        }
        case K::Tuple:
        {
            const std::vector<std::string> pieces = SplitTopLevel(TrimChars(Trim(rawData), "()"));
            // The count must match exactly, so missing and surplus elements both throw.
            if (pieces.size() != type.args.size())
            {
                throw std::invalid_argument("tuple of " + std::to_string(type.args.size()) + " elements");
            }
            CellTuple tuple;
            for (std::size_t i = 0; i < pieces.size(); ++i)
            {
                tuple.items.push_back(ParseData(Trim(pieces[i]), type.args[i].name, errors));
            }
            return {std::move(tuple)};
        }
        case K::Vector2:
        {
            // Not inside a try block: a vector with too few or malformed components throws out of
            // ParseData, and TableManager::Deserialize then drops the row.
            const auto c = Components(rawData, 2);
            return {Vector2f{c[0], c[1]}};
        }
        case K::Vector3:
        {
            const auto c = Components(rawData, 3);
            return {Vector3f{c[0], c[1], c[2]}};
        }
        case K::Vector4:
        {
            const auto c = Components(rawData, 4);
            return {Vector4f{c[0], c[1], c[2], c[3]}};
        }
        case K::RangeInt:
        {
            const std::string_view inner = TrimChars(Trim(rawData), "()");
            std::vector<std::string> parts = Split(inner, ',');
            if (parts.size() <= 1)
            {
                parts = Split(inner, '_');
            }
            // An empty text ends here as well; a range has no default, unlike a vector.
            if (parts.size() < 2)
            {
                throw std::invalid_argument("a range is (start,end)");
            }
            const std::int32_t start = Number<std::int32_t>(parts[0]);
            // The second member is the length, not the end: "(5,9)" is stored as 5 and 4.
            return {RangeInt{start, Number<std::int32_t>(parts[1]) - start}};
        }
        case K::Registered:
        {
            // The lookup needs no check, since GetDataType returns Registered only for names
            // present in the map.
            const auto& parser = State().types.find(type.name)->second;
            // Tested before the empty text, so a type without a parser throws even for empty
            // cells.
            if (!parser)
            {
                throw std::invalid_argument("类型 " + type.name + " 不存在静态 Parse 方法");
            }
            // The parser is not called for an empty text; the cell just has no value.
            if (rawData.empty())
            {
                return {};
            }
            try
            {
                return parser(rawData);
            }
            catch (const std::exception& e)
            {
                Report(errors, "error,type: " + type.name + ", parseMethod: Parse, rawData: " +
                                   std::string(rawData) + ", into; " + e.what());
                return {};
            }
        }
        default:
            break;
    }
    try
    {
        // A scalar failure stays local: the caller gets an empty cell and the line in `errors`,
        // and sibling elements go on parsing.
        return Scalar(type, rawData);
    }
    catch (const std::exception& e)
    {
        Report(errors, "error,type: " + type.name + ", parseMethod: Parse, rawData: " + std::string(rawData) +
                           ", into; " + e.what());
        return {};
    }
}

void TableManager::Report(std::vector<std::string>* errors, std::string line)
{
    // Logging must come first, because the line is moved into `errors` below.
    BDebug::LogError(line);
    if (errors)
    {
        errors->push_back(std::move(line));
    }
}

std::string TableManager::Serialize(const std::vector<std::map<std::string, std::string>>& rows)
{
    // Gives compact JSON with the rows in order and the columns sorted by name, as std::map
    // iterates. For Deserialize to read it, element 0 must already be the types row. Text that is
    // not valid UTF-8 makes dump throw.
    return nlohmann::json(rows).dump();
}

}  // namespace dm::tables

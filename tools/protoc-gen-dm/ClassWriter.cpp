#include "tools/protoc-gen-dm/ClassWriter.h"

#include "tools/protoc-gen-dm/Schema.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <vector>

namespace dm::tools::protogen
{
namespace
{

enum class Kind
{
    Int32,
    Int64,
    Bool,
    Float,
    Double,
    String,
    Bytes,
    Message,
    ListInt32,
    ListInt64,
    ListString,
    ListMessage
};

struct Field
{
    const FieldDescriptor* descriptor = nullptr;
    Kind kind = Kind::Int32;
    std::string key;       // schema name, also the JSON key
    std::string property;  // PascalCase accessor
    std::string member;    // storage, schema name plus "_"
    std::string element;   // qualified class of a record or record list
    uint32_t tag = 0;      // the tag WriteTo uses
    size_t tagSize = 1;
    bool secret = false;
    int packed = -1;  // index of the packed list's cached byte count
};

constexpr const char* kRuntime = "::Quillmere::Protocol";
constexpr const char* kWire = "::Quillmere::Protocol::Wire::";
constexpr const char* kInput = "::google::protobuf::io::CodedInputStream";
constexpr const char* kOutput = "::google::protobuf::io::CodedOutputStream";
constexpr const char* kJson = "::nlohmann::ordered_json";
// Members of every class besides the fields'; a field of the same name (plus "_") would clash.
constexpr const char* kCachedSize = "cachedSize_";
constexpr const char* kPackedSizes = "packedSizes_";

uint32_t MakeTag(int number, int wireType)
{
    return (static_cast<uint32_t>(number) << 3) | static_cast<uint32_t>(wireType);
}

size_t VarintSize(uint32_t value)
{
    size_t size = 1;
    while (value >= 0x80)
    {
        value >>= 7;
        ++size;
    }
    return size;
}

bool IsList(Kind kind)
{
    return kind == Kind::ListInt32 || kind == Kind::ListInt64 || kind == Kind::ListString ||
           kind == Kind::ListMessage;
}

std::string MemberType(const Field& field)
{
    switch (field.kind)
    {
        case Kind::Int32:
            return "int32_t";
        case Kind::Int64:
            return "int64_t";
        case Kind::Bool:
            return "bool";
        case Kind::Float:
            return "float";
        case Kind::Double:
            return "double";
        case Kind::String:
        case Kind::Bytes:
            return "std::string";
        case Kind::Message:
            return "std::unique_ptr<" + field.element + ">";
        case Kind::ListInt32:
            return "std::vector<int32_t>";
        case Kind::ListInt64:
            return "std::vector<int64_t>";
        case Kind::ListString:
            return "std::vector<std::string>";
        case Kind::ListMessage:
            return "std::vector<" + field.element + ">";
    }
    return {};
}

std::string Initialiser(Kind kind)
{
    switch (kind)
    {
        case Kind::Int32:
        case Kind::Int64:
            return " = 0";
        case Kind::Bool:
            return " = false";
        case Kind::Float:
            return " = 0.0f";
        case Kind::Double:
            return " = 0.0";
        default:
            return "";
    }
}

// The test that makes a singular field count as set; -0.0 compares equal to 0 and NaN does not.
std::string IsSet(const Field& field)
{
    const std::string& m = field.member;
    switch (field.kind)
    {
        case Kind::Int32:
        case Kind::Int64:
            return m + " != 0";
        case Kind::Bool:
            return m;
        case Kind::Float:
            return m + " != 0.0f";
        case Kind::Double:
            return m + " != 0.0";
        case Kind::Message:
            return m + " != nullptr";
        default:
            return "!" + m + ".empty()";
    }
}

bool ClassifyField(const FieldDescriptor& d, Field& field, std::string& error)
{
    const std::string where = d.containing_type()->full_name() + "." + d.name();
    if (d.is_map() || d.real_containing_oneof() != nullptr || d.has_optional_keyword())
    {
        error = where + ": maps, oneofs and optional fields are not part of the message contract";
        return false;
    }
    field.descriptor = &d;
    field.key = d.name();
    field.property = Pascal(d.name());
    field.member = d.name() + "_";
    field.secret = IsSecret(d);
    int wireType = 0;
    const bool repeated = d.is_repeated();
    switch (d.type())
    {
        case FieldDescriptor::TYPE_INT32:
            field.kind = repeated ? Kind::ListInt32 : Kind::Int32;
            wireType = repeated ? 2 : 0;
            break;
        case FieldDescriptor::TYPE_INT64:
            field.kind = repeated ? Kind::ListInt64 : Kind::Int64;
            wireType = repeated ? 2 : 0;
            break;
        case FieldDescriptor::TYPE_STRING:
            field.kind = repeated ? Kind::ListString : Kind::String;
            wireType = 2;
            break;
        case FieldDescriptor::TYPE_MESSAGE:
            field.kind = repeated ? Kind::ListMessage : Kind::Message;
            field.element = QualifiedName(*d.message_type());
            wireType = 2;
            break;
        case FieldDescriptor::TYPE_BOOL:
        case FieldDescriptor::TYPE_FLOAT:
        case FieldDescriptor::TYPE_DOUBLE:
        case FieldDescriptor::TYPE_BYTES:
            if (repeated)
            {
                error =
                    where + ": only int32, int64, string and record lists are part of the message contract";
                return false;
            }
            field.kind = d.type() == FieldDescriptor::TYPE_BOOL     ? Kind::Bool
                         : d.type() == FieldDescriptor::TYPE_FLOAT  ? Kind::Float
                         : d.type() == FieldDescriptor::TYPE_DOUBLE ? Kind::Double
                                                                    : Kind::Bytes;
            wireType = field.kind == Kind::Bool     ? 0
                       : field.kind == Kind::Float  ? 5
                       : field.kind == Kind::Double ? 1
                                                    : 2;
            break;
        default:
            error = where + ": field kind '" + std::string(d.type_name()) +
                    "' is not part of the message contract (enumerations travel as int32)";
            return false;
    }
    field.tag = MakeTag(d.number(), wireType);
    field.tagSize = VarintSize(field.tag);
    return true;
}

bool CollectFields(const Descriptor& message, std::vector<Field>& fields, std::string& error)
{
    std::set<std::string> names = {"MergeFrom",        "WriteTo",     "CalculateSize", "WriteToArray",
                                   "CachedSize",       "GetJson",     "Clear",         "Parser",
                                   ClassName(message), message.name()};
    names.insert("Fields");  // the record a message is written from in one expression
    if (message.nested_type_count() > 0)
    {
        names.insert("Types");
    }
    if (message.enum_type_count() > 0)
    {
        error = message.full_name() + ": enumerations stay C++ constants, not proto enums";
        return false;
    }
    for (int i = 0; i < message.field_count(); ++i)
    {
        Field field;
        if (!ClassifyField(*message.field(i), field, error))
        {
            return false;
        }
        std::vector<std::string> own = {field.property};
        if (!IsList(field.kind))
        {
            own.push_back("Set" + field.property);
        }
        if (field.kind == Kind::Message)
        {
            own.push_back("Mutable" + field.property);
        }
        for (const auto& name : own)
        {
            if (!names.insert(name).second)
            {
                error = message.full_name() + "." + field.key + ": accessor '" + name +
                        "' clashes with another member";
                return false;
            }
        }
        if (field.member == kCachedSize || field.member == kPackedSizes)
        {
            error = message.full_name() + "." + field.key + ": the name is taken by the class's own state";
            return false;
        }
        fields.push_back(std::move(field));
    }
    // Packed lists keep their byte count from CalculateSize for the write, numbered in field order.
    int packed = 0;
    for (auto& f : fields)
    {
        if (f.kind == Kind::ListInt32 || f.kind == Kind::ListInt64)
        {
            f.packed = packed++;
        }
    }
    return true;
}

int PackedCount(const std::vector<Field>& fields)
{
    int n = 0;
    for (const auto& f : fields)
    {
        n += f.packed >= 0 ? 1 : 0;
    }
    return n;
}

void WriteDeclaration(const Descriptor& message, const std::vector<Field>& fields, std::ostream& h)
{
    const std::string name = ClassName(message);
    h << "class " << name << " final : public " << kRuntime << "::IMessage, public " << kRuntime
      << "::IPoolItem, public " << kRuntime << "::IJsonMergeable\n{\npublic:\n";
    if (message.nested_type_count() > 0)
    {
        h << "    /// Records that only this message carries.\n    struct Types\n    {\n";
        for (int i = 0; i < message.nested_type_count(); ++i)
        {
            h << "        using " << message.nested_type(i)->name() << " = "
              << QualifiedName(*message.nested_type(i)) << ";\n";
        }
        h << "    };\n\n";
    }
    if (const auto id = MessageId(message))
    {
        h << "    static constexpr int32_t kMessageId = " << *id << ";\n\n";
    }
    h << "    /// Every field at once, for a message written in one expression: `X({.Name = value})`.\n"
      << "    struct Fields\n    {\n";
    for (const auto& f : fields)
    {
        // Records and lists take no initialiser: their class may still be incomplete here.
        h << "        " << MemberType(f) << " " << f.property << Initialiser(f.kind) << ";\n";
    }
    h << "    };\n\n"
      << "    " << name << "();\n"
      << "    explicit " << name << "(Fields fields);\n";
    h << "    ~" << name << "() override;\n"
      << "    " << name << "(" << name << "&& other) noexcept;\n"
      << "    " << name << "& operator=(" << name << "&& other) noexcept;\n"
      << "    " << name << "(const " << name << "&) = delete;\n"
      << "    " << name << "& operator=(const " << name << "&) = delete;\n\n"
      << "    static const " << kRuntime << "::MessageParser<" << name << "> Parser;\n\n"
      << "    bool MergeFrom(" << kInput << "& input) override;\n"
      << "    void WriteTo(" << kOutput << "& output) const override;\n"
      << "    int32_t CalculateSize() const override;\n"
      << "    uint8_t* WriteToArray(uint8_t* target) const override;\n"
      << "    /// What the last CalculateSize() returned (the length a record writes before its fields).\n"
      << "    int32_t CachedSize() const { return " << kCachedSize << ".Get(); }\n"
      << "    " << kJson << " GetJson() const override;\n"
      << "    void Clear() override;\n"
      << "    bool MergeFromJson(const " << kJson << "& json, std::string& error) override;\n";
    for (const auto& f : fields)
    {
        const std::string type = MemberType(f);
        h << "\n";
        switch (f.kind)
        {
            case Kind::String:
            case Kind::Bytes:
                h << "    const std::string& " << f.property << "() const { return " << f.member << "; }\n"
                  << "    void Set" << f.property << "(std::string value) { " << f.member
                  << " = std::move(value); }\n";
                break;
            case Kind::Message:
                h << "    /// Null while the record is absent.\n"
                  << "    const " << f.element << "* " << f.property << "() const { return " << f.member
                  << ".get(); }\n"
                  << "    " << f.element << "* " << f.property << "() { return " << f.member << ".get(); }\n"
                  << "    /// Takes the record as it is; null makes it absent.\n"
                  << "    void Set" << f.property << "(std::unique_ptr<" << f.element << "> value);\n"
                  << "    /// The record, made empty first when absent.\n"
                  << "    " << f.element << "& Mutable" << f.property << "();\n";
                break;
            case Kind::ListInt32:
            case Kind::ListInt64:
            case Kind::ListString:
            case Kind::ListMessage:
                h << "    " << type << "& " << f.property << "() { return " << f.member << "; }\n"
                  << "    const " << type << "& " << f.property << "() const { return " << f.member
                  << "; }\n";
                break;
            default:
                h << "    " << type << " " << f.property << "() const { return " << f.member << "; }\n"
                  << "    void Set" << f.property << "(" << type << " value) { " << f.member
                  << " = value; }\n";
                break;
        }
    }
    h << "\nprivate:\n";
    for (const auto& f : fields)
    {
        h << "    " << MemberType(f) << " " << f.member << Initialiser(f.kind) << ";\n";
    }
    h << "    " << kRuntime << "::CachedSize " << kCachedSize << ";\n";
    if (const int packed = PackedCount(fields); packed > 0)
    {
        h << "    " << kRuntime << "::CachedSize " << kPackedSizes << "[" << packed << "];\n";
    }
    h << "};\n\n";
}

void WriteMergeFrom(const std::string& name, const std::vector<Field>& fields, std::ostream& c)
{
    c << "bool " << name << "::MergeFrom(" << kInput << "& input)\n{\n"
      << "    for (;;)\n    {\n"
      << "        const uint32_t tag = input.ReadTag();\n"
      << "        switch (tag)\n        {\n"
      << "        case 0:\n            return input.ConsumedEntireMessage();\n";
    auto readCase = [&c](uint32_t tag, const std::string& call)
    {
        c << "        case " << tag << ":\n"
          << "            if (!" << call << ")\n            {\n                return false;\n            }\n"
          << "            break;\n";
    };
    for (const auto& f : fields)
    {
        const std::string& m = f.member;
        const int number = f.descriptor->number();
        switch (f.kind)
        {
            case Kind::Int32:
                readCase(f.tag, std::string(kWire) + "ReadInt32(input, " + m + ")");
                break;
            case Kind::Int64:
                readCase(f.tag, std::string(kWire) + "ReadInt64(input, " + m + ")");
                break;
            case Kind::Bool:
                readCase(f.tag, std::string(kWire) + "ReadBool(input, " + m + ")");
                break;
            case Kind::Float:
                readCase(f.tag, std::string(kWire) + "ReadFloat(input, " + m + ")");
                break;
            case Kind::Double:
                readCase(f.tag, std::string(kWire) + "ReadDouble(input, " + m + ")");
                break;
            case Kind::String:
            case Kind::Bytes:
                readCase(f.tag, std::string(kWire) + "ReadBytes(input, " + m + ")");
                break;
            case Kind::Message:
                c << "        case " << f.tag << ":\n"
                  << "            if (" << m << " == nullptr)\n            {\n"
                  << "                " << m << " = std::make_unique<" << f.element << ">();\n            }\n"
                  << "            if (!" << kWire << "ReadMessage(input, *" << m
                  << "))\n            {\n                return false;\n            }\n"
                  << "            break;\n";
                break;
            case Kind::ListInt32:
            case Kind::ListInt64:
                // Both the packed block and single values are taken, in any mix.
                readCase(f.tag, std::string(kWire) + "ReadPacked(input, " + m + ")");
                readCase(MakeTag(number, 0), std::string(kWire) + "ReadInt(input, " + m + ")");
                break;
            case Kind::ListString:
                c << "        case " << f.tag << ":\n"
                  << "            " << m << ".emplace_back();\n"
                  << "            if (!" << kWire << "ReadBytes(input, " << m
                  << ".back()))\n            {\n                return false;\n            }\n"
                  << "            break;\n";
                break;
            case Kind::ListMessage:
                c << "        case " << f.tag << ":\n"
                  << "            " << m << ".emplace_back();\n"
                  << "            if (!" << kWire << "ReadMessage(input, " << m
                  << ".back()))\n            {\n                return false;\n            }\n"
                  << "            break;\n";
                break;
        }
    }
    c << "        default:\n"
      << "            if (!" << kWire
      << "Skip(input, tag))\n            {\n                return false;\n            }\n"
      << "            break;\n"
      << "        }\n    }\n}\n\n";
}

std::vector<const Field*> ByNumber(const std::vector<Field>& fields)
{
    std::vector<const Field*> sorted;
    for (const auto& f : fields)
    {
        sorted.push_back(&f);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Field* a, const Field* b)
                     { return a->descriptor->number() < b->descriptor->number(); });
    return sorted;
}

void WriteWriteTo(const std::string& name, const std::vector<Field>& fields, std::ostream& c)
{
    c << "void " << name << "::WriteTo(" << kOutput << "&" << (fields.empty() ? "" : " output")
      << ") const\n{\n";
    if (!fields.empty())
    {
        c << "    " << kWire << "WriteViaArray(output, *this);\n";
    }
    c << "}\n\n";
}

// The tag's varint bytes, known here, so writing a tag is one or two stores.
std::string TagBytes(const Field& f, const std::string& indent)
{
    std::string out;
    uint32_t tag = f.tag;
    do
    {
        const uint32_t byte = (tag & 0x7F) | (tag >= 0x80 ? 0x80 : 0);
        out += indent + "*target++ = " + std::to_string(byte) + ";\n";
        tag >>= 7;
    } while (tag != 0);
    return out;
}

void WriteWriteToArray(const std::string& name, const std::vector<Field>& fields, std::ostream& c)
{
    c << "uint8_t* " << name << "::WriteToArray(uint8_t* target) const\n{\n";
    for (const Field* f : ByNumber(fields))
    {
        const std::string& m = f->member;
        switch (f->kind)
        {
            case Kind::ListString:
                c << "    for (const auto& element : " << m << ")\n    {\n"
                  << TagBytes(*f, "        ") << "        target = " << kWire
                  << "WriteBytesToArray(element, target);\n    }\n";
                continue;
            case Kind::ListMessage:
                c << "    for (const auto& element : " << m << ")\n    {\n"
                  << TagBytes(*f, "        ") << "        target = " << kWire
                  << "WriteMessageToArray(element, target);\n    }\n";
                continue;
            default:
                break;
        }
        c << "    if (" << IsSet(*f) << ")\n    {\n" << TagBytes(*f, "        ");
        switch (f->kind)
        {
            case Kind::Int32:
                c << "        target = " << kWire << "WriteInt32ToArray(" << m << ", target);\n";
                break;
            case Kind::Int64:
                c << "        target = " << kWire << "WriteInt64ToArray(" << m << ", target);\n";
                break;
            case Kind::Bool:
                c << "        *target++ = 1;\n";
                break;
            case Kind::Float:
                c << "        target = " << kWire << "WriteFloatToArray(" << m << ", target);\n";
                break;
            case Kind::Double:
                c << "        target = " << kWire << "WriteDoubleToArray(" << m << ", target);\n";
                break;
            case Kind::String:
            case Kind::Bytes:
                c << "        target = " << kWire << "WriteBytesToArray(" << m << ", target);\n";
                break;
            case Kind::Message:
                c << "        target = " << kWire << "WriteMessageToArray(*" << m << ", target);\n";
                break;
            case Kind::ListInt32:
            case Kind::ListInt64:
                c << "        target = " << kWire << "WritePackedToArray(" << m << ", " << kPackedSizes << "["
                  << f->packed << "].Get(), target);\n";
                break;
            default:
                break;
        }
        c << "    }\n";
    }
    c << "    return target;\n}\n\n";
}

void WriteCalculateSize(const std::string& name, const std::vector<Field>& fields, std::ostream& c)
{
    c << "int32_t " << name << "::CalculateSize() const\n{\n    size_t size = 0;\n";
    for (const Field* f : ByNumber(fields))
    {
        const std::string& m = f->member;
        const std::string t = std::to_string(f->tagSize);
        switch (f->kind)
        {
            case Kind::ListString:
                c << "    size += " << t << " * " << m << ".size();\n"
                  << "    for (const auto& element : " << m << ")\n    {\n        size += " << kWire
                  << "SizeLength(element.size());\n    }\n";
                continue;
            case Kind::ListMessage:
                c << "    size += " << t << " * " << m << ".size();\n"
                  << "    for (const auto& element : " << m << ")\n    {\n        size += " << kWire
                  << "SizeLength(static_cast<size_t>(element.CalculateSize()));\n    }\n";
                continue;
            default:
                break;
        }
        c << "    if (" << IsSet(*f) << ")\n    {\n";
        if (f->packed >= 0)
        {
            c << "        const size_t packed = " << kWire << "SizePacked(" << m << ");\n"
              << "        " << kPackedSizes << "[" << f->packed << "].Set(packed);\n";
        }
        c << "        size += " << t << " + ";
        switch (f->kind)
        {
            case Kind::Int32:
                c << kWire << "SizeInt32(" << m << ")";
                break;
            case Kind::Int64:
                c << kWire << "SizeInt64(" << m << ")";
                break;
            case Kind::Bool:
                c << "1";
                break;
            case Kind::Float:
                c << "4";
                break;
            case Kind::Double:
                c << "8";
                break;
            case Kind::String:
            case Kind::Bytes:
                c << kWire << "SizeLength(" << m << ".size())";
                break;
            case Kind::Message:
                c << kWire << "SizeLength(static_cast<size_t>(" << m << "->CalculateSize()))";
                break;
            case Kind::ListInt32:
            case Kind::ListInt64:
                c << kWire << "SizeLength(packed)";
                break;
            default:
                break;
        }
        c << ";\n    }\n";
    }
    c << "    " << kCachedSize << ".Set(size);\n    return static_cast<int32_t>(size);\n}\n\n";
}

void WriteGetJson(const std::string& name, const std::vector<Field>& fields, std::ostream& c)
{
    c << kJson << " " << name << "::GetJson() const\n{\n    " << kJson << " json;\n";
    for (const auto& f : fields)
    {
        const std::string& m = f.member;
        const std::string key = "json[\"" + f.key + "\"]";
        if (f.kind == Kind::Bytes)
        {
            continue;  // byte strings are never shown
        }
        if (f.secret)
        {
            c << "    if (" << IsSet(f) << ")\n    {\n        " << key << " = \"***\";\n    }\n";
            continue;
        }
        switch (f.kind)
        {
            case Kind::Int32:
            case Kind::Int64:
            case Kind::String:
                c << "    if (" << IsSet(f) << ")\n    {\n        " << key << " = " << m << ";\n    }\n";
                break;
            case Kind::Bool:
                c << "    if (" << m << ")\n    {\n        " << key << " = true;\n    }\n";
                break;
            case Kind::Float:
                c << "    if (" << IsSet(f) << ")\n    {\n        " << key << " = static_cast<double>(" << m
                  << ");\n    }\n";
                break;
            case Kind::Double:
                c << "    if (" << IsSet(f) << ")\n    {\n        " << key << " = " << m << ";\n    }\n";
                break;
            case Kind::Message:
                c << "    if (" << m << " != nullptr)\n    {\n"
                  << "        auto value = " << m << "->GetJson();\n"
                  << "        if (!value.is_null())\n        {\n            " << key
                  << " = std::move(value);\n        }\n    }\n";
                break;
            case Kind::ListInt32:
            case Kind::ListInt64:
            case Kind::ListString:
                c << "    if (!" << m << ".empty())\n    {\n"
                  << "        auto& array = " << key << " = " << kJson << "::array();\n"
                  << "        for (const auto& element : " << m
                  << ")\n        {\n            array.push_back(element);\n        }\n    }\n";
                break;
            case Kind::ListMessage:
                // The key stays even when every element renders as nothing.
                c << "    if (!" << m << ".empty())\n    {\n"
                  << "        auto& array = " << key << " = " << kJson << "::array();\n"
                  << "        for (const auto& element : " << m << ")\n        {\n"
                  << "            auto value = element.GetJson();\n"
                  << "            if (!value.is_null())\n            {\n                "
                     "array.push_back(std::move(value));\n            }\n"
                  << "        }\n    }\n";
                break;
            default:
                break;
        }
    }
    c << "    return json;\n}\n\n";
}

void WriteClear(const std::string& name, const std::vector<Field>& fields, std::ostream& c)
{
    c << "void " << name << "::Clear()\n{\n";
    for (const auto& f : fields)
    {
        const std::string& m = f.member;
        switch (f.kind)
        {
            case Kind::Int32:
            case Kind::Int64:
                c << "    " << m << " = 0;\n";
                break;
            case Kind::Bool:
                c << "    " << m << " = false;\n";
                break;
            case Kind::Float:
                c << "    " << m << " = 0.0f;\n";
                break;
            case Kind::Double:
                c << "    " << m << " = 0.0;\n";
                break;
            case Kind::Message:
                c << "    if (" << m << " != nullptr)\n    {\n        " << m << "->Clear();\n    }\n";
                break;
            default:
                c << "    " << m << ".clear();\n";
                break;
        }
    }
    c << "}\n\n";
}

void WriteMergeFromJson(const std::string& name, const std::vector<Field>& fields, std::ostream& c)
{
    const std::string in = "::Quillmere::Protocol::JsonInput::";
    c << "bool " << name << "::MergeFromJson(const " << kJson << "& json, std::string& error)\n{\n"
      << "    if (!json.is_object())\n    {\n        error = \"expected an object\";\n        return "
         "false;\n    }\n"
      << "    for (auto it = json.begin(); it != json.end(); ++it)\n    {\n"
      << "        const std::string& key = it.key();\n        [[maybe_unused]] const auto& value = "
         "it.value();\n        ";
    auto fail = [](const std::string& what)
    {
        return "            {\n                error = key + \": " + what +
               "\";\n                return false;\n            }\n";
    };
    for (const auto& f : fields)
    {
        const std::string& m = f.member;
        c << "if (key == \"" << f.key << "\")\n        {\n";
        switch (f.kind)
        {
            case Kind::Bytes:
                c << fail("byte strings have no JSON form");
                break;
            case Kind::Message:
                c << "            if (!Mutable" << f.property
                  << "().MergeFromJson(value, error))\n            {\n"
                  << "                error = key + \".\" + error;\n                return false;\n          "
                     "  }\n";
                break;
            case Kind::ListMessage:
                c << "            if (!value.is_array())\n"
                  << fail("expected an array")
                  << "            for (const auto& element : value)\n            {\n"
                  << "                if (!" << m
                  << ".emplace_back().MergeFromJson(element, error))\n                {\n"
                  << "                    error = key + \"[]\" + error;\n                    return false;\n "
                     "               }\n"
                  << "            }\n";
                break;
            case Kind::ListInt32:
            case Kind::ListInt64:
            case Kind::ListString:
                c << "            if (!" << in << "ReadList(value, " << m << "))\n"
                  << fail("expected an array of its element kind");
                break;
            default:
                c << "            if (!" << in << "Read(value, " << m << "))\n"
                  << fail("wrong kind of value");
                break;
        }
        c << "        }\n        else ";
    }
    c << "\n        {\n            error = key + \": no such field\";\n            return false;\n        "
         "}\n    }\n"
      << "    return true;\n}\n\n";
}

void WriteDefinition(const Descriptor& message, const std::vector<Field>& fields, std::ostream& c)
{
    const std::string name = ClassName(message);
    c << "const " << kRuntime << "::MessageParser<" << name << "> " << name << "::Parser{};\n\n"
      << name << "::" << name << "() = default;\n";
    c << name << "::" << name << "(" << (fields.empty() ? "Fields /*fields*/" : "Fields fields") << ")";
    const char* separator = "\n    : ";
    for (const auto& f : fields)
    {
        const std::string value = "fields." + f.property;
        c << separator << f.member << "("
          << (Initialiser(f.kind).empty() ? "std::move(" + value + ")" : value) << ")";
        separator = ",\n      ";
    }
    c << "\n{\n}\n";
    c << name << "::~" << name << "() = default;\n"
      << name << "::" << name << "(" << name << "&&) noexcept = default;\n"
      << name << "& " << name << "::operator=(" << name << "&&) noexcept = default;\n\n";
    for (const auto& f : fields)
    {
        if (f.kind != Kind::Message)
        {
            continue;
        }
        c << "void " << name << "::Set" << f.property << "(std::unique_ptr<" << f.element << "> value)\n{\n"
          << "    " << f.member << " = std::move(value);\n}\n\n"
          << f.element << "& " << name << "::Mutable" << f.property << "()\n{\n"
          << "    if (" << f.member << " == nullptr)\n    {\n        " << f.member << " = std::make_unique<"
          << f.element << ">();\n    }\n    return *" << f.member << ";\n}\n\n";
    }
    WriteMergeFrom(name, fields, c);
    WriteWriteTo(name, fields, c);
    WriteWriteToArray(name, fields, c);
    WriteCalculateSize(name, fields, c);
    WriteGetJson(name, fields, c);
    WriteClear(name, fields, c);
    WriteMergeFromJson(name, fields, c);
}

}  // namespace

bool WriteClasses(const FileDescriptor& file, int parts, GeneratedFile& out, std::string& error)
{
    if (file.enum_type_count() > 0)
    {
        error = file.name() + ": enumerations stay C++ constants, not proto enums";
        return false;
    }
    const auto messages = MessagesInOrder(file);
    std::vector<std::vector<Field>> fields(messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
    {
        if (!CollectFields(*messages[i], fields[i], error))
        {
            return false;
        }
    }
    const std::string ns = Namespace(file);
    std::ostringstream h;
    h << "// Generated from " << file.name() << " by protoc-gen-dm. Do not edit.\n#pragma once\n\n"
      << "#include \"protocol/runtime/CachedSize.h\"\n#include \"protocol/runtime/IMessage.h\"\n"
      << "#include \"protocol/runtime/IPoolItem.h\"\n"
      << "#include \"protocol/runtime/IJsonMergeable.h\"\n#include \"protocol/runtime/MessageParser.h\"\n";
    for (int i = 0; i < file.dependency_count(); ++i)
    {
        const FileDescriptor& dep = *file.dependency(i);
        if (!IsOptionsOnly(dep))
        {
            h << "#include \"" << GeneratedHeader(dep) << "\"\n";
        }
    }
    h << "\n#include <cstdint>\n#include <memory>\n#include <string>\n#include <utility>\n#include "
         "<vector>\n\n";
    h << "namespace " << ns << "\n{\n\n";
    for (const Descriptor* message : messages)
    {
        h << "class " << ClassName(*message) << ";\n";
    }
    h << "\n";
    for (size_t i = 0; i < messages.size(); ++i)
    {
        WriteDeclaration(*messages[i], fields[i], h);
    }
    h << "}  // namespace " << ns << "\n";

    std::vector<std::string> definitions;
    size_t total = 0;
    for (size_t i = 0; i < messages.size(); ++i)
    {
        std::ostringstream c;
        WriteDefinition(*messages[i], fields[i], c);
        definitions.push_back(c.str());
        total += definitions.back().size();
    }
    // Each class goes to the source its middle falls in, by the length of what it defines.
    const auto count = static_cast<size_t>(std::max(parts, 1));
    std::vector<std::ostringstream> sources(count);
    for (auto& c : sources)
    {
        c << "// Generated from " << file.name() << " by protoc-gen-dm. Do not edit.\n"
          << "#include \"" << GeneratedHeader(file)
          << "\"\n\n#include \"protocol/runtime/JsonInput.h\"\n#include \"protocol/runtime/Wire.h\"\n\n"
          << "#include <nlohmann/json.hpp>\n\n#include <bit>\n\n";
        c << "namespace " << ns << "\n{\n\n";
    }
    size_t done = 0;
    for (const auto& text : definitions)
    {
        const size_t part = total == 0 ? 0 : std::min(count - 1, (done + text.size() / 2) * count / total);
        sources[part] << text;
        done += text.size();
    }
    out.header = h.str();
    // The class names alone, for headers that only hold pointers or references to the messages.
    std::ostringstream f;
    f << "// Generated from " << file.name() << " by protoc-gen-dm. Do not edit.\n#pragma once\n\n"
      << "namespace " << ns << "\n{\n\n";
    for (const Descriptor* message : messages)
    {
        f << "class " << ClassName(*message) << ";\n";
    }
    f << "\n}  // namespace " << ns << "\n";
    out.forward = f.str();
    out.sources.clear();
    for (auto& c : sources)
    {
        c << "}  // namespace " << ns << "\n";
        out.sources.push_back(c.str());
    }
    return true;
}

}  // namespace dm::tools::protogen

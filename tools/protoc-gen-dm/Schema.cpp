#include "tools/protoc-gen-dm/Schema.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/unknown_field_set.h>

#include <cctype>

namespace dm::tools::protogen
{
namespace
{

constexpr int kMsgIdOption = 50001;
constexpr int kSecretOption = 50002;

// protoc hands custom options over as unknown fields of the options message when the plugin does not
// link their extension, which keeps this tool free of generated code.
template <typename Options>
std::optional<uint64_t> VarintOption(const Options& options, int number)
{
    const auto& unknown = options.GetReflection()->GetUnknownFields(options);
    std::optional<uint64_t> value;
    for (int i = 0; i < unknown.field_count(); ++i)
    {
        const auto& field = unknown.field(i);
        if (field.number() == number && field.type() == google::protobuf::UnknownField::TYPE_VARINT)
        {
            value = field.varint();
        }
    }
    return value;
}

void AppendInOrder(const Descriptor& message, std::vector<const Descriptor*>& out)
{
    for (int i = 0; i < message.nested_type_count(); ++i)
    {
        AppendInOrder(*message.nested_type(i), out);
    }
    out.push_back(&message);
}

}  // namespace

std::optional<int32_t> MessageId(const Descriptor& message)
{
    auto value = VarintOption(message.options(), kMsgIdOption);
    if (!value)
    {
        return std::nullopt;
    }
    return static_cast<int32_t>(*value);
}

bool IsSecret(const FieldDescriptor& field)
{
    auto value = VarintOption(field.options(), kSecretOption);
    return value && *value != 0;
}

std::string Pascal(const std::string& name)
{
    std::string out = name;
    if (!out.empty())
    {
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    }
    return out;
}

std::string ClassName(const Descriptor& message)
{
    if (message.containing_type() != nullptr)
    {
        return ClassName(*message.containing_type()) + "_" + message.name();
    }
    return message.name();
}

std::string Namespace(const FileDescriptor& file)
{
    std::string out;
    for (char c : file.package())
    {
        if (c == '.')
        {
            out += "::";
        }
        else
        {
            out += c;
        }
    }
    return out;
}

std::string QualifiedName(const Descriptor& message)
{
    const std::string ns = Namespace(*message.file());
    return (ns.empty() ? "::" : "::" + ns + "::") + ClassName(message);
}

std::string FileStem(const FileDescriptor& file)
{
    std::string name = file.name();
    if (auto slash = name.rfind('/'); slash != std::string::npos)
    {
        name = name.substr(slash + 1);
    }
    if (name.size() > 6 && name.compare(name.size() - 6, 6, ".proto") == 0)
    {
        name.resize(name.size() - 6);
    }
    return name;
}

std::string GeneratedHeader(const FileDescriptor& file)
{
    return "generated/protocol/" + FileStem(file) + ".dm.h";
}

bool IsOptionsOnly(const FileDescriptor& file)
{
    return file.message_type_count() == 0;
}

std::optional<Factory> FactoryOf(int32_t id)
{
    if ((id >= 1 && id <= 6) || (id >= 108 && id <= 139 && id != 134) || id == 305 || id == 411 || id == 412)
    {
        return Factory::Core;
    }
    switch (id)
    {
        case 216:
        case 217:
        case 228:
        case 233:
        case 235:
        case 237:
        case 238:
        case 239:
        case 247:
        case 249:
        case 250:
        case 251:
            return Factory::Core;
        default:
            break;
    }
    if (id >= 144 && id <= 637)
    {
        return Factory::Lobby;
    }
    return std::nullopt;
}

std::vector<const Descriptor*> MessagesInOrder(const FileDescriptor& file)
{
    std::vector<const Descriptor*> out;
    for (int i = 0; i < file.message_type_count(); ++i)
    {
        AppendInOrder(*file.message_type(i), out);
    }
    return out;
}

}  // namespace dm::tools::protogen

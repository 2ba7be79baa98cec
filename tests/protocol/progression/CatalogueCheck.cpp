/*
 * Compares the generated message classes with protobuf's dynamic messages, built at run time from
 * the .proto files. The schema is loaded once, on first use, and serves every check after that. A
 * check builds a schema message by filling it through reflection, parsing text or parsing bytes,
 * serialises it, has our class read the same input and compares what both write as hex. Mismatches
 * are reported as gtest failures, while a name that cannot be resolved also throws.
 */
#include "tests/protocol/progression/CatalogueCheck.h"

#include "protocol/runtime/MessageBytes.h"

#include "tests/protocol/support/CoreIdTable.h"
#include "tests/protocol/support/Hex.h"
#include "tests/protocol/support/LobbyIdTable.h"

#include <google/protobuf/compiler/importer.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <vector>

namespace dm::tests::protocol
{
namespace
{

namespace pb = google::protobuf;

// Ends with a dot, so a message name can be appended directly to form the full name.
constexpr std::string_view kPackage = "Com.Quillmere.Drakmoor2.Protocol.Msg.";

// Turns schema parse errors into test failures. Protobuf counts lines and columns from zero, hence
// the + 1 on both.
class CollectErrors final : public pb::compiler::MultiFileErrorCollector
{
public:
    void AddError(const std::string& file, int line, int column, const std::string& message) override
    {
        ADD_FAILURE() << file << ":" << line + 1 << ":" << column + 1 << ": " << message;
    }
};

// Member order matters: the importer keeps pointers to the tree and the error collector, and the
// message factory uses the importer's pool. Members are built from top to bottom and destroyed in
// reverse, so each one outlives those that depend on it.
struct Schema
{
    Schema()
    {
        tree.MapPath("", DM_PROTO_DIR);
        // Both directories are mapped to the same root and searched in the order they were added,
        // so a file in the first hides one of the same name in the second.
        tree.MapPath("", DM_PROTOBUF_INCLUDE_DIR);
        for (const char* file : {"progression.proto", "commerce.proto", "payment.proto", "operator.proto"})
        {
            if (importer.Import(file) == nullptr)
            {
                throw std::runtime_error(std::string("cannot read the schema file ") + file);
            }
        }
    }

    CollectErrors errors;
    pb::compiler::DiskSourceTree tree;
    pb::compiler::Importer importer{&tree, &errors};
    pb::DynamicMessageFactory messages{importer.pool()};
};

// Built on the first call and kept until the process ends, so descriptors and prototypes taken
// from it stay valid between tests. If loading throws, the next call tries again.
Schema& TheSchema()
{
    static Schema schema;
    return schema;
}

// The factory owns the prototype; New() makes a separate object that the caller owns. That object
// must not outlive the factory, which the static schema ensures.
std::unique_ptr<pb::Message> NewSchemaMessage(const pb::Descriptor& descriptor)
{
    return std::unique_ptr<pb::Message>(TheSchema().messages.GetPrototype(&descriptor)->New());
}

// Values away from the defaults that exercise each kind: a negative int32 takes ten bytes, an int64
// beyond 32 bits, a float and a double with exact binary forms.
void FillEveryField(pb::Message& message, int depth)
{
    // `depth` is the number of record levels still to fill below this message. At 0 record fields
    // are left unset, which ends the recursion for types that contain themselves.
    const auto* reflection = message.GetReflection();
    const auto* descriptor = message.GetDescriptor();
    for (int i = 0; i < descriptor->field_count(); ++i)
    {
        const auto* field = descriptor->field(i);
        // Built from the field name, so two string fields swapped by a reader would show.
        const std::string text = "v" + field->name();
        using F = pb::FieldDescriptor;
        if (field->is_repeated())
        {
            for (int n = 0; n < 2; ++n)
            {
                switch (field->cpp_type())
                {
                    case F::CPPTYPE_INT32:
                        reflection->AddInt32(&message, field, n == 0 ? -7 : 300);
                        break;
                    case F::CPPTYPE_INT64:
                        reflection->AddInt64(&message, field, (int64_t{1} << 40) + n);
                        break;
                    case F::CPPTYPE_STRING:
                        // The second element is empty: unlike a single string field, an empty list
                        // element must still be written.
                        reflection->AddString(&message, field, n == 0 ? text : "");
                        break;
                    case F::CPPTYPE_MESSAGE:
                        if (depth > 0)
                        {
                            FillEveryField(*reflection->AddMessage(&message, field), depth - 1);
                        }
                        break;
                    default:
                        // A list of another kind, such as bool or double, fails here instead of
                        // passing untested.
                        ADD_FAILURE() << field->full_name() << ": a list kind outside the contract";
                        break;
                }
            }
            continue;
        }
        switch (field->cpp_type())
        {
            case F::CPPTYPE_INT32:
                reflection->SetInt32(&message, field, -7);
                break;
            case F::CPPTYPE_INT64:
                reflection->SetInt64(&message, field, int64_t{1} << 40);
                break;
            case F::CPPTYPE_BOOL:
                reflection->SetBool(&message, field, true);
                break;
            case F::CPPTYPE_FLOAT:
                reflection->SetFloat(&message, field, 1.5F);
                break;
            case F::CPPTYPE_DOUBLE:
                reflection->SetDouble(&message, field, 2.25);
                break;
            case F::CPPTYPE_STRING:
                reflection->SetString(&message, field, text);
                break;
            case F::CPPTYPE_MESSAGE:
                if (depth > 0)
                {
                    FillEveryField(*reflection->MutableMessage(&message, field), depth - 1);
                }
                break;
            default:
                ADD_FAILURE() << field->full_name() << ": a kind outside the contract";
                break;
        }
    }
}

std::string HexOf(const std::string& bytes)
{
    return ToHex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The first entry with that name wins; a name outside the list throws, as there is no id to make
// it from.
int32_t IdOf(std::span<const CatalogueId> ids, std::string_view name)
{
    for (const auto& entry : ids)
    {
        if (name == entry.name)
        {
            return entry.id;
        }
    }
    throw std::invalid_argument("no id for " + std::string(name));
}

// Our instance read from the bytes, written again.
std::string OursRewritten(const CatalogueId& entry, const MakeById& make, std::span<const uint8_t> bytes)
{
    // Problems come back as text instead of hex. Such text cannot equal the expected bytes, so the
    // caller's comparison fails and prints the reason.
    auto ours = make(entry.id);
    if (ours == nullptr)
    {
        return "no class";
    }
    if (auto failure = Quillmere::Protocol::MergeFromBytes(*ours, bytes))
    {
        return "read failed at " + std::to_string(failure->offset) + ": " + failure->what;
    }
    return EncodeHex(*ours);
}

}  // namespace

const google::protobuf::Descriptor& SchemaMessage(std::string_view name)
{
    const auto* descriptor =
        TheSchema().importer.pool()->FindMessageTypeByName(std::string(kPackage) + std::string(name));
    if (descriptor == nullptr)
    {
        // The throw is needed besides the failure because a reference cannot stand for "none".
        ADD_FAILURE() << "the schema has no message " << name;
        throw std::invalid_argument("no schema message " + std::string(name));
    }
    return *descriptor;
}

std::set<std::string> DeclaredMessages(std::string_view file)
{
    std::set<std::string> names;
    const auto* descriptor = TheSchema().importer.pool()->FindFileByName(std::string(file));
    // A file that is not found gives an empty set, so the caller's comparison fails instead of
    // crashing.
    for (int i = 0; descriptor != nullptr && i < descriptor->message_type_count(); ++i)
    {
        names.insert(descriptor->message_type(i)->name());
    }
    return names;
}

std::vector<CatalogueId> CatalogueIds(std::initializer_list<int32_t> ids)
{
    std::vector<CatalogueId> entries;
    entries.reserve(ids.size());
    for (const int32_t id : ids)
    {
        const auto core = CoreIdTable().find(id);
        const bool lobby = LobbyIdTable().count(id) != 0;
        // The lobby table wins when an id is in both. The entry keeps a bare pointer to the name,
        // so the string behind it must outlive the entries.
        entries.push_back(
            {id, (!lobby && core != CoreIdTable().end() ? core->second : LobbyClassName(id)).c_str()});
    }
    return entries;
}

void ExpectMadeEmptyAndRoundTrips(std::span<const CatalogueId> ids, const MakeById& make,
                                  const std::set<std::string>& secrets)
{
    // Collects the masked fields actually met, to be compared with `secrets` at the end.
    std::set<std::string> secretsSeen;
    for (const auto& entry : ids)
    {
        SCOPED_TRACE(std::to_string(entry.id) + " " + entry.name);
        auto empty = make(entry.id);
        // ASSERT leaves the whole function, so the remaining ids are not checked after a null;
        // going on would dereference it.
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(ClassNameOf(*empty), entry.name);
        EXPECT_EQ(EncodeHex(*empty), "");
        EXPECT_EQ(JsonText(*empty), "none");

        auto full = NewSchemaMessage(SchemaMessage(entry.name));
        // Fills the message and two levels of records below it.
        FillEveryField(*full, 2);
        const std::string bytes = full->SerializeAsString();
        auto ours = make(entry.id);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        ASSERT_EQ(Quillmere::Protocol::MergeFromBytes(*ours, std::span(data, bytes.size())), std::nullopt);
        // Equal hex also pins the field order and the packing of lists, not just the values.
        EXPECT_EQ(EncodeHex(*ours), HexOf(bytes));

        const auto json = ours->GetJson();
        std::vector<std::string> keys;
        for (const auto& [key, value] : json.items())
        {
            keys.push_back(key);
            const std::string field = std::string(entry.name) + "." + key;
            // Works both ways: a secret shown in clear fails, and so does an open field that is
            // masked.
            EXPECT_EQ(value == "***", secrets.count(field) == 1) << field << " renders " << value.dump();
            if (value == "***")
            {
                secretsSeen.insert(field);
            }
        }
        std::vector<std::string> expected;
        const auto* descriptor = full->GetDescriptor();
        for (int i = 0; i < descriptor->field_count(); ++i)
        {
            expected.push_back(descriptor->field(i)->name());
        }
        // Compared as lists in schema declaration order, so a JSON object that sorted its keys
        // would fail wherever that order is not alphabetical.
        EXPECT_EQ(keys, expected);
    }
    // Catches an entry of `secrets` that matched no field, for example after a rename.
    EXPECT_EQ(secretsSeen, secrets);
}

void ExpectByteCases(std::span<const ByteCase> cases, std::span<const CatalogueId> ids, const MakeById& make)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.message) + " { " + c.text + " }");
        auto schema = NewSchemaMessage(SchemaMessage(c.message));
        ASSERT_TRUE(pb::TextFormat::ParseFromString(c.text, schema.get()));
        // Checks the row itself against protobuf's encoder first, so a mistake in the table is not
        // taken for one in our class.
        EXPECT_EQ(HexOf(schema->SerializeAsString()), c.hex);
        const auto bytes = FromHex(c.hex);
        EXPECT_EQ(OursRewritten({IdOf(ids, c.message), c.message}, make, bytes), c.hex);
    }
}

void ExpectReadCases(std::span<const ReadCase> cases, std::span<const CatalogueId> ids, const MakeById& make)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.message) + " read from " + c.input);
        const auto bytes = FromHex(c.input);
        auto schema = NewSchemaMessage(SchemaMessage(c.message));
        ASSERT_TRUE(schema->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
        // Protobuf keeps undeclared fields and would write them back. They are discarded because
        // our classes are expected to drop them.
        schema->DiscardUnknownFields();
        EXPECT_EQ(HexOf(schema->SerializeAsString()), c.written);
        EXPECT_EQ(OursRewritten({IdOf(ids, c.message), c.message}, make, bytes), c.written);
    }
}

}  // namespace dm::tests::protocol

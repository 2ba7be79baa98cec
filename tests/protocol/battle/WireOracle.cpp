/*
 * Gives the protocol tests two codecs to compare, the stock Protocol Buffers classes and the
 * program's own message classes, both reached by the same short message name. FindMessage turns
 * that name into a descriptor, and the functions that create, encode or re-encode a message build
 * on it. The schema checks walk the messages of a file and return the offenders, while the Expect
 * functions report GoogleTest failures themselves. A name or text that cannot be resolved throws,
 * so a typing error in a case table does not pass as an empty message.
 */
#include "tests/protocol/battle/WireOracle.h"

#include "protocol/runtime/MessageBytes.h"

#include "tests/protocol/support/Hex.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/ILMessageFactory.h"
#include "generated/protocol/MessageFactory.h"
#include "generated/protocol/battle.dm.h"
#include "generated/protocol/session.dm.h"

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "battle.pb.h"
#include "dm_options.pb.h"
#include "session.pb.h"

namespace dm::protocol::test
{

namespace
{

// Ends with a dot so that a short name can be appended as it is, and so that cutting off this
// length from a full name leaves the short one.
constexpr std::string_view kPackage = "oracle.Com.Quillmere.Drakmoor2.Protocol.Msg.";

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// The stock classes register their descriptors from static initialisers of objects that only a
// reference pulls out of the static library.
const google::protobuf::DescriptorPool& Pool()
{
    // Evaluated on the first call only. What counts is that the two descriptor() calls are in the
    // code; the value itself is not used.
    static const bool linked =
        ::oracle::Com::Quillmere::Drakmoor2::Protocol::Msg::SubItem::descriptor() != nullptr &&
        ::oracle::Com::Quillmere::Drakmoor2::Protocol::Msg::GCxLoginRequest::descriptor() != nullptr;
    (void)linked;
    return *google::protobuf::DescriptorPool::generated_pool();
}

// Adds a message before the ones nested in it, at any depth, so the list follows declaration order
// with each parent first.
void CollectMessages(const Descriptor& message, std::vector<const Descriptor*>& out)
{
    out.push_back(&message);
    for (int i = 0; i < message.nested_type_count(); ++i)
    {
        CollectMessages(*message.nested_type(i), out);
    }
}

// Sets a singular field or appends to a repeated one. The values differ from the type's default
// because a default in a singular field may be left off the wire and would test nothing. The
// serial makes numbers and strings differ between fields, so a mix-up shows; bool and
// floating-point fields get the same value each time.
void SetScalar(Message& message, const FieldDescriptor& field, int serial)
{
    const Reflection& r = *message.GetReflection();
    const bool repeated = field.is_repeated();
    switch (field.cpp_type())
    {
        case FieldDescriptor::CPPTYPE_INT32:
            // Negative values take the ten-byte varint form, the longest a reader must handle.
            repeated ? r.AddInt32(&message, &field, -7 - serial) : r.SetInt32(&message, &field, -7 - serial);
            break;
        case FieldDescriptor::CPPTYPE_INT64:
        {
            // 2^40 does not fit in 32 bits, so a reader that cuts the value short is noticed.
            const std::int64_t v = (std::int64_t{1} << 40) + serial;
            repeated ? r.AddInt64(&message, &field, v) : r.SetInt64(&message, &field, v);
            break;
        }
        case FieldDescriptor::CPPTYPE_BOOL:
            repeated ? r.AddBool(&message, &field, true) : r.SetBool(&message, &field, true);
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            // 1.5 and 2.5 have exact binary forms, so no rounding can blur the comparison.
            repeated ? r.AddFloat(&message, &field, 1.5f) : r.SetFloat(&message, &field, 1.5f);
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            repeated ? r.AddDouble(&message, &field, 2.5) : r.SetDouble(&message, &field, 2.5);
            break;
        case FieldDescriptor::CPPTYPE_STRING:
        {
            const std::string v = "s" + std::to_string(serial);
            repeated ? r.AddString(&message, &field, v) : r.SetString(&message, &field, v);
            break;
        }
        default:
            // A field type not handled above stops the test here instead of being left empty
            // unnoticed.
            throw std::logic_error("unexpected field kind in " + field.full_name());
    }
}

// Gives each nested record a plain function that kNested can store next to its name.
template <typename T>
std::unique_ptr<Quillmere::Protocol::IMessage> Make()
{
    return std::make_unique<T>();
}

// The records nested in one message have no id, so no factory makes them.
const std::map<std::string, std::function<std::unique_ptr<Quillmere::Protocol::IMessage>()>, std::less<>>
    kNested = {
        {"BCxJoinMatchRoomEvent.MatchRoleInfo",
         Make<Com::Quillmere::Drakmoor2::Protocol::Msg::BCxJoinMatchRoomEvent_MatchRoleInfo>},
        {"BMCxSyncMatchStateEvent.MatchRoleInfo",
         Make<Com::Quillmere::Drakmoor2::Protocol::Msg::BMCxSyncMatchStateEvent_MatchRoleInfo>},
        {"SubBattleRecord.RoleInfo",
         Make<Com::Quillmere::Drakmoor2::Protocol::Msg::SubBattleRecord_RoleInfo>},
        {"SubBattleRoomInfo.BattleRoleInfo",
         Make<Com::Quillmere::Drakmoor2::Protocol::Msg::SubBattleRoomInfo_BattleRoleInfo>},
};

std::string ToString(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// Only a view: the caller's bytes must outlive the returned span.
std::span<const std::uint8_t> AsBytes(std::string_view bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace

// Picks the maker by the message's id: without one the name must be in kNested, otherwise
// ILMessageFactory is asked first and MessageFactory second. The result is not null, since a
// message that nothing makes throws. A new nested record therefore needs an entry in kNested
// before the round-trip test can cover it.
std::unique_ptr<Quillmere::Protocol::IMessage> NewOurs(std::string_view name)
{
    const auto& options = FindMessage(name).options();
    if (!options.HasExtension(dm::msg_id))
    {
        const auto it = kNested.find(name);
        if (it == kNested.end())
        {
            throw std::invalid_argument("no class for the nested record " + std::string(name));
        }
        return it->second();
    }
    const std::int32_t id = options.GetExtension(dm::msg_id);
    auto message = Quillmere::Protocol::ILMessageFactory::CreateMessage(id);
    if (message == nullptr)
    {
        message = Quillmere::Protocol::MessageFactory::CreateMessage(id, nullptr);
    }
    if (message == nullptr)
    {
        throw std::invalid_argument("no factory makes " + std::to_string(id) + " " + std::string(name));
    }
    return message;
}

std::string OursBytes(const Quillmere::Protocol::IMessage& message)
{
    return ToString(Quillmere::Protocol::ToBytes(message));
}

// Parses with our reader and writes with our writer, so the result shows what our classes kept.
// Bytes that do not parse throw with the offset and the reason.
std::string OursReencode(std::string_view name, std::string_view bytes)
{
    auto message = NewOurs(name);
    if (const auto failure = Quillmere::Protocol::MergeFromBytes(*message, AsBytes(bytes)))
    {
        throw std::invalid_argument("bytes do not parse as our " + std::string(name) + " at " +
                                    std::to_string(failure->offset) + ": " + failure->what);
    }
    return OursBytes(*message);
}

std::string Hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes)
    {
        // A plain char may be signed; without the cast a byte such as FF could become a negative
        // index.
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty())
        {
            out += ' ';
        }
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

// Spaces are skipped wherever they stand and digits are paired in order, so "08 01" and "0801"
// give the same two bytes. Any other character, or a digit left over as in "08 1", throws. An
// empty text gives no bytes.
std::string Unhex(std::string_view hex)
{
    std::string out;
    std::string digits;
    for (const char c : hex)
    {
        if (c == ' ')
        {
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(c)))
        {
            throw std::invalid_argument("not a hex digit in \"" + std::string(hex) + "\"");
        }
        digits += c;
        if (digits.size() == 2)
        {
            out += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    if (!digits.empty())
    {
        throw std::invalid_argument("odd number of hex digits in \"" + std::string(hex) + "\"");
    }
    return out;
}

// A nested record is named with a dot, as in "SubBattleRecord.RoleInfo". The descriptor belongs to
// the pool, so callers may keep the reference but must not delete it.
const Descriptor& FindMessage(std::string_view name)
{
    const std::string full = std::string(kPackage) + std::string(name);
    const Descriptor* d = Pool().FindMessageTypeByName(full);
    if (d == nullptr)
    {
        throw std::invalid_argument("no message " + full);
    }
    return *d;
}

// New() hands over a bare pointer that the caller owns, hence the unique_ptr; the prototype stays
// with the factory.
std::unique_ptr<Message> NewMessage(std::string_view name)
{
    const Descriptor& d = FindMessage(name);
    return std::unique_ptr<Message>(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(&d)->New());
}

// Turns text format into stock bytes, for example "skillIds: [0, 5]" into 12 02 00 05. Zeros
// written out for singular fields vanish: "battleResult: 0 killCaused: 0 score: 0" gives no bytes.
std::string EncodeText(std::string_view name, std::string_view text)
{
    auto message = NewMessage(name);
    if (!google::protobuf::TextFormat::ParseFromString(std::string(text), message.get()))
    {
        throw std::invalid_argument("bad text for " + std::string(name) + ": " + std::string(text));
    }
    return message->SerializeAsString();
}

std::string Reencode(std::string_view name, std::string_view bytes)
{
    auto message = NewMessage(name);
    if (!message->ParseFromString(std::string(bytes)))
    {
        throw std::invalid_argument("bytes do not parse as " + std::string(name) + ": " + Hex(bytes));
    }
    // The stock classes keep fields they do not know and would write them back. Dropping them lets
    // F8 06 01 08 03, which starts with the undeclared field 111, come out as 08 03.
    message->DiscardUnknownFields();
    return message->SerializeAsString();
}

const FileDescriptor& FindFile(std::string_view name)
{
    const FileDescriptor* f = Pool().FindFileByName(std::string(name));
    if (f == nullptr)
    {
        throw std::invalid_argument("no file " + std::string(name));
    }
    return *f;
}

std::vector<const Descriptor*> AllMessages(const FileDescriptor& file)
{
    std::vector<const Descriptor*> out;
    for (int i = 0; i < file.message_type_count(); ++i)
    {
        CollectMessages(*file.message_type(i), out);
    }
    return out;
}

// A message without an id is filed under -1. The multimap keeps two messages that share an id, so
// a duplicate shows up in the comparison instead of being lost.
std::multimap<std::int32_t, std::string> MessageIds(const FileDescriptor& file)
{
    std::multimap<std::int32_t, std::string> out;
    for (const Descriptor* d : AllMessages(file))
    {
        const auto& options = d->options();
        const std::int32_t id = options.HasExtension(dm::msg_id) ? options.GetExtension(dm::msg_id) : -1;
        out.emplace(id, d->full_name().substr(kPackage.size()));
    }
    return out;
}

// Gives repeated fields two elements and singular ones one. Depth limits the recursion, so a
// message that contains itself still ends: with depth 2 the two levels below the top are filled,
// and records on the third are present but empty.
void FillEveryField(Message& message, int depth)
{
    const Descriptor& d = *message.GetDescriptor();
    const Reflection& r = *message.GetReflection();
    for (int i = 0; i < d.field_count(); ++i)
    {
        const FieldDescriptor& field = *d.field(i);
        const int count = field.is_repeated() ? 2 : 1;
        for (int n = 0; n < count; ++n)
        {
            if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
            {
                Message* nested =
                    field.is_repeated() ? r.AddMessage(&message, &field) : r.MutableMessage(&message, &field);
                if (depth > 0)
                {
                    FillEveryField(*nested, depth - 1);
                }
            }
            else
            {
                // Leaves two serials per field number: field 3 gets 6 and, if repeated, 7 for its
                // second element.
                SetScalar(message, field, field.number() * 2 + n);
            }
        }
    }
}

// Two names clash when they match without underscores and case, as "room_id" and "roomId" would,
// both folding to "roomid". Each later name is reported against the first one seen in the same
// message; different messages may share names.
std::vector<std::string> FoldedNameClashes(const FileDescriptor& file)
{
    std::vector<std::string> out;
    for (const Descriptor* d : AllMessages(file))
    {
        std::map<std::string, std::string> seen;
        for (int i = 0; i < d->field_count(); ++i)
        {
            std::string folded;
            for (const char c : d->field(i)->name())
            {
                if (c != '_')
                {
                    folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
            }
            const auto [it, inserted] = seen.emplace(folded, d->field(i)->name());
            if (!inserted)
            {
                out.push_back(d->name() + ": " + it->second + " / " + d->field(i)->name());
            }
        }
    }
    return out;
}

std::vector<std::string> UnmarkedSecrets(const FileDescriptor& file)
{
    // Names that say "secret" in this catalogue; a room or dispatch token is a credential too.
    const auto saysSecret = [](const std::string& name)
    {
        // The first letter is missing where it may be a capital, so "oken" finds both "token" and
        // "dispatchToken". The device and advertising words match only in the spelling given.
        for (const char* word : {"oken", "eceipt", "assword", "deviceID", "deviceBundle", "advertisingID"})
        {
            if (name.find(word) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> out;
    for (const Descriptor* d : AllMessages(file))
    {
        for (int i = 0; i < d->field_count(); ++i)
        {
            const FieldDescriptor& field = *d->field(i);
            // An option that is not set reads as its default, so a field that leaves the mark out
            // is reported as well.
            if (saysSecret(field.name()) && !field.options().GetExtension(dm::secret))
            {
                out.push_back(d->name() + "." + field.name());
            }
        }
    }
    return out;
}

// Checks each case three ways: stock bytes from the text, then the expected bytes read and written
// again by the stock classes and by ours. The first proves the example itself, so a failure in the
// last alone points to our codec.
void ExpectEncodes(std::span<const ByteCase> cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.message) + " {" + c.text + "}");
        EXPECT_EQ(Hex(EncodeText(c.message, c.text)), c.hex);
        EXPECT_EQ(Hex(Reencode(c.message, Unhex(c.hex))), c.hex);
        EXPECT_EQ(Hex(OursReencode(c.message, Unhex(c.hex))), c.hex);
    }
}

// Input and output may differ here, as when 10 01 10 02 is rewritten packed as 12 02 01 02. Both
// codecs must give the same written form.
void ExpectReads(std::span<const ReadCase> cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.message) + " <- " + c.input);
        EXPECT_EQ(Hex(Reencode(c.message, Unhex(c.input))), c.written);
        EXPECT_EQ(Hex(OursReencode(c.message, Unhex(c.input))), c.written);
    }
}

void ExpectEveryMessageStartsEmptyAndRoundTrips(const FileDescriptor& file)
{
    for (const Descriptor* message : AllMessages(file))
    {
        const std::string name = message->full_name().substr(kPackage.size());
        SCOPED_TRACE(name);
        auto ours = NewOurs(name);
        std::string className = name;
        // A nested record is a class of its own with an underscore, so "SubBattleRecord.RoleInfo"
        // is compared as "SubBattleRecord_RoleInfo".
        std::replace(className.begin(), className.end(), '.', '_');
        EXPECT_EQ(dm::tests::protocol::ClassNameOf(*ours), className);
        // A fresh object must have nothing to write and nothing to log before the filled one is
        // tried.
        EXPECT_EQ(ours->CalculateSize(), 0);
        EXPECT_TRUE(ours->GetJson().is_null());
        auto stock = NewMessage(name);
        FillEveryField(*stock, 2);
        const std::string bytes = stock->SerializeAsString();
        // The stock classes produce the bytes and ours must return them unchanged, so a field that
        // ours misses, misreads or writes in another order shows up. Hex keeps the failure text
        // readable.
        EXPECT_EQ(Hex(OursReencode(name, bytes)), Hex(bytes));
    }
}

DeclaredIds SplitMessageIds(const FileDescriptor& file)
{
    DeclaredIds out;
    out.ids = MessageIds(file);
    for (auto [it, end] = out.ids.equal_range(-1); it != end; ++it)
    {
        out.withoutId.push_back(it->second);
    }
    // The names are copied out first, since erasing ends the life of the iterators used in the
    // loop.
    out.ids.erase(-1);
    // Sorted so that the result does not depend on the order of declaration.
    std::sort(out.withoutId.begin(), out.withoutId.end());
    return out;
}

// Has protoc print the bytes without any schema, by field number alone. The body goes through a
// temporary file because popen gives a pipe in one direction, used here for the output. The folder
// object must live until pclose returns, as protoc may still be reading.
std::string DecodeRaw(std::string_view bytes)
{
    const dm::tests::TempFolder folder("dm_decode_raw");
    const std::filesystem::path input = folder.Write("body.bin", bytes);
    const std::string command = std::string(DM_PROTOC_EXECUTABLE) + " --decode_raw < " + input.string();
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        std::array<char, 512> buffer{};
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        {
            output.append(buffer.data(), n);
        }
        // Waits for protoc to end. A program that cannot be started also lands here, as a non-zero
        // status from the shell; popen itself fails only when no pipe or process can be made.
        const int status = ::pclose(pipe);
        if (status != 0)
        {
            throw std::runtime_error("protoc --decode_raw failed: " + output);
        }
        return output;
    }
    throw std::runtime_error("could not run " + command);
}

}  // namespace dm::protocol::test

#pragma once

#include "protocol/runtime/IMessage.h"

#include "tests/protocol/support/WireCases.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Test helpers that hold our generated classes against the stock protoc classes of the same .proto
// files: the stock ones are the independent encoder of the wire examples and carry the descriptors
// that the walks over every message of a file use.
namespace dm::protocol::test
{

/// Bytes as upper-case hex pairs separated by spaces ("0A 02 01 02").
std::string Hex(std::string_view bytes);

/// The bytes of a hex text such as "0A 02 01 02"; throws on a malformed text.
std::string Unhex(std::string_view hex);

/// A new empty instance of our class of that name: from its factory by id, or made directly for the
/// records nested in one message; throws when the name has neither.
std::unique_ptr<Quillmere::Protocol::IMessage> NewOurs(std::string_view name);

/// Parses bytes into our class of that name and writes it again; throws when the bytes do not parse.
std::string OursReencode(std::string_view name, std::string_view bytes);

/// Our message's WriteTo output.
std::string OursBytes(const Quillmere::Protocol::IMessage& message);

/// The message of a name relative to the catalogue's package ("SubBattleRoomInfo.BattleRoleInfo");
/// throws when the pool has none.
const google::protobuf::Descriptor& FindMessage(std::string_view name);

/// A new empty instance of the named message.
std::unique_ptr<google::protobuf::Message> NewMessage(std::string_view name);

/// The wire bytes of the named message given in text format; throws when the text does not parse.
std::string EncodeText(std::string_view name, std::string_view text);

/// Parses bytes as the named message and writes it again; throws when the bytes do not parse.
std::string Reencode(std::string_view name, std::string_view bytes);

/// The catalogue file of a name ("battle.proto"); throws when the pool has none.
const google::protobuf::FileDescriptor& FindFile(std::string_view name);

/// Message id to full message name for every message of the file that declares one, nested
/// messages included; a message without an id is listed under -1.
std::multimap<std::int32_t, std::string> MessageIds(const google::protobuf::FileDescriptor& file);

/// Every message of the file, nested ones included, in declaration order.
std::vector<const google::protobuf::Descriptor*> AllMessages(const google::protobuf::FileDescriptor& file);

/// Sets every field of message to a value other than its default; nested records to the given depth.
void FillEveryField(google::protobuf::Message& message, int depth);

/// Pairs of fields of one message whose names fold to the same text (letters lower-cased,
/// underscores dropped), as "Message: a / b".
std::vector<std::string> FoldedNameClashes(const google::protobuf::FileDescriptor& file);

/// Fields whose names say they carry a token, receipt, password or device id but that are not
/// marked secret, as "Message.field".
std::vector<std::string> UnmarkedSecrets(const google::protobuf::FileDescriptor& file);

using dm::tests::protocol::ByteCase;
using dm::tests::protocol::ReadCase;

/// Expects each text to encode to its bytes with the stock classes, and the bytes to read back to the
/// same bytes through both the stock classes and ours.
void ExpectEncodes(std::span<const ByteCase> cases);

/// Expects each input, read by both sets of classes, to be written again as the expected bytes.
void ExpectReads(std::span<const ReadCase> cases);

/// Expects every message of the file, ours made by its factory, to write and render nothing when new,
/// and to read the stock encoding of every field set and write exactly those bytes again.
void ExpectEveryMessageStartsEmptyAndRoundTrips(const google::protobuf::FileDescriptor& file);

/// The message ids the file declares (id to name), and the names of its messages without an id, sorted.
struct DeclaredIds
{
    std::multimap<std::int32_t, std::string> ids;
    std::vector<std::string> withoutId;
};
DeclaredIds SplitMessageIds(const google::protobuf::FileDescriptor& file);

/// The output of `protoc --decode_raw` for bytes.
std::string DecodeRaw(std::string_view bytes);

}  // namespace dm::protocol::test

#pragma once

#include "protocol/runtime/IMessage.h"

#include "tests/protocol/support/WireCases.h"

#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Checks of a message catalogue against its schema. The schema is read from the source tree with
// protoc's own parser and encoded with the stock dynamic messages, so the bytes our generated classes
// read and write are held against an encoder that shares nothing with them.
namespace dm::tests::protocol
{

/// One id of the catalogue and the class it names.
struct CatalogueId
{
    int32_t id;
    const char* name;
};

/// The catalogue entries of these ids, named by the lobby id table, or by the core table for the ids
/// the core factory makes (the payment events).
std::vector<CatalogueId> CatalogueIds(std::initializer_list<int32_t> ids);

/// Our new empty instance of the class of that id, or none.
using MakeById = std::function<std::unique_ptr<Quillmere::Protocol::IMessage>(int32_t id)>;

/// The schema message of the catalogue package named relative to it ("GCxGameResultRequest.RoleInfo");
/// fails the test and throws when there is none.
const google::protobuf::Descriptor& SchemaMessage(std::string_view name);

/// The names of the top-level messages that a catalogue file declares, sorted.
std::set<std::string> DeclaredMessages(std::string_view file);

/// Every id is made empty (no bytes, no JSON) as its class; with every field set by the schema's
/// encoder, our class reads the bytes and writes them again exactly, and its JSON holds every field
/// under its schema name in field order, "***" exactly for the fields named in `secrets`
/// ("Message.field").
void ExpectMadeEmptyAndRoundTrips(std::span<const CatalogueId> ids, const MakeById& make,
                                  const std::set<std::string>& secrets);

/// Each text encodes to its bytes with the schema's encoder, and our class, read from those bytes,
/// writes them again.
void ExpectByteCases(std::span<const ByteCase> cases, std::span<const CatalogueId> ids, const MakeById& make);

/// Each input, read by our class and by the schema's decoder, is written as the expected bytes.
void ExpectReadCases(std::span<const ReadCase> cases, std::span<const CatalogueId> ids, const MakeById& make);

}  // namespace dm::tests::protocol

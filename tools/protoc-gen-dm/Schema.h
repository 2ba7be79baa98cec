#pragma once

#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the generator reads from a descriptor: names in their C++ spelling, the custom options, and
// which factory owns an id.
namespace dm::tools::protogen
{

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

/// The message's id option, if it has one.
std::optional<int32_t> MessageId(const Descriptor& message);

/// Whether the field carries the secret option.
bool IsSecret(const FieldDescriptor& field);

/// `roleID` -> `RoleID`.
std::string Pascal(const std::string& name);

/// The class name at namespace scope: nested records are `Outer_Inner`.
std::string ClassName(const Descriptor& message);

/// `::Com::Quillmere::...::ClassName`.
std::string QualifiedName(const Descriptor& message);

/// `Com::Quillmere::...` from the package.
std::string Namespace(const FileDescriptor& file);

/// `battle.proto` -> `battle`.
std::string FileStem(const FileDescriptor& file);

/// `"generated/protocol/battle.dm.h"`.
std::string GeneratedHeader(const FileDescriptor& file);

/// Whether the file only declares options and gets no classes.
bool IsOptionsOnly(const FileDescriptor& file);

enum class Factory
{
    Core,
    Lobby
};

/// Which factory makes `id`: the core owns the envelope, the battle messages and records and the two
/// HTTP pay events; every other id from 144 to 637 belongs to the lobby. None for ids outside both.
std::optional<Factory> FactoryOf(int32_t id);

/// Top-level messages of the file and all their nested records, nested ones first.
std::vector<const Descriptor*> MessagesInOrder(const FileDescriptor& file);

}  // namespace dm::tools::protogen

#pragma once

#include <google/protobuf/descriptor.h>

#include <string>

namespace dm::tools::protogen
{

/// The two generated files of one .proto file: the class declarations and their definitions.
struct GeneratedFile
{
    std::string header;
    std::string source;
};

/// Writes the classes of `file`. Returns false with `error` set when the schema uses a kind the
/// contract does not have or a property name would clash.
bool WriteClasses(const google::protobuf::FileDescriptor& file, GeneratedFile& out, std::string& error);

}  // namespace dm::tools::protogen

#pragma once

#include <google/protobuf/descriptor.h>

#include <string>
#include <vector>

namespace dm::tools::protogen
{

/// The generated files of one .proto file: the class names, the class declarations and their
/// definitions, the latter split into one or more sources that compile side by side.
struct GeneratedFile
{
    std::string forward;
    std::string header;
    std::vector<std::string> sources;
};

/// Writes the classes of `file`, their definitions in `parts` sources of about equal size (whole
/// classes, in schema order; a source may define none). Returns false with `error` set when the schema
/// uses a kind the contract does not have or a property name would clash.
bool WriteClasses(const google::protobuf::FileDescriptor& file, int parts, GeneratedFile& out,
                  std::string& error);

}  // namespace dm::tools::protogen

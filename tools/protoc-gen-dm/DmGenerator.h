#pragma once

#include <google/protobuf/compiler/code_generator.h>

#include <string>
#include <vector>

namespace dm::tools::protogen
{

/// protoc plugin entry. Parameters (comma-separated):
///   factory=core|lobby       classes of each file; every top-level message must carry an id of that side
///   mode=factory,factory=X   instead of classes: the id constants and the factory of side X over all files
///   mode=names,names=PATH    instead of classes: the enumeration of every id; PATH lists "id name" lines
///                            of the ids that only servers exchange
class DmGenerator final : public google::protobuf::compiler::CodeGenerator
{
public:
    bool Generate(const google::protobuf::FileDescriptor* file, const std::string& parameter,
                  google::protobuf::compiler::GeneratorContext* context, std::string* error) const override;

    bool GenerateAll(const std::vector<const google::protobuf::FileDescriptor*>& files,
                     const std::string& parameter, google::protobuf::compiler::GeneratorContext* context,
                     std::string* error) const override;

    uint64_t GetSupportedFeatures() const override { return FEATURE_PROTO3_OPTIONAL; }
};

}  // namespace dm::tools::protogen

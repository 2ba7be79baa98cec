#include "tools/protoc-gen-dm/DmGenerator.h"

#include <google/protobuf/compiler/plugin.h>

int main(int argc, char* argv[])
{
    dm::tools::protogen::DmGenerator generator;
    return google::protobuf::compiler::PluginMain(argc, argv, &generator);
}

#pragma once

#include "tools/protoc-gen-dm/Schema.h"

#include <map>
#include <string>
#include <vector>

namespace dm::tools::protogen
{

/// One output file: its name under the output folder and its text.
struct NamedFile
{
    std::string name;
    std::string text;
};

/// The id constants and the factory of one side (core or lobby) over every message of `files` that
/// side owns. Fails on an id used twice.
bool WriteFactory(Factory side, const std::vector<const FileDescriptor*>& files, std::vector<NamedFile>& out,
                  std::string& error);

/// The enumeration naming every id from 101 on: the messages of `files`, the enumeration numbers and
/// `extraNames` (ids only servers exchange). Fails on an id named twice.
bool WriteIdNames(const std::vector<const FileDescriptor*>& files,
                  const std::map<int32_t, std::string>& extraNames, std::vector<NamedFile>& out,
                  std::string& error);

}  // namespace dm::tools::protogen

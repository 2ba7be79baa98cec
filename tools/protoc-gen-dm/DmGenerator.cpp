#include "tools/protoc-gen-dm/DmGenerator.h"

#include "tools/protoc-gen-dm/ClassWriter.h"
#include "tools/protoc-gen-dm/FactoryWriter.h"
#include "tools/protoc-gen-dm/Schema.h"

#include <google/protobuf/io/zero_copy_stream.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

namespace dm::tools::protogen
{
namespace
{

using google::protobuf::compiler::GeneratorContext;

std::map<std::string, std::string> ParseParameters(const std::string& parameter)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    google::protobuf::compiler::ParseGeneratorParameter(parameter, &pairs);
    return {pairs.begin(), pairs.end()};
}

bool Emit(GeneratorContext& context, const std::string& name, const std::string& text)
{
    std::unique_ptr<google::protobuf::io::ZeroCopyOutputStream> stream(context.Open(name));
    void* data = nullptr;
    int size = 0;
    size_t written = 0;
    while (written < text.size())
    {
        if (!stream->Next(&data, &size))
        {
            return false;
        }
        const size_t chunk = std::min(static_cast<size_t>(size), text.size() - written);
        std::copy_n(text.data() + written, chunk, static_cast<char*>(data));
        written += chunk;
        if (chunk < static_cast<size_t>(size))
        {
            stream->BackUp(size - static_cast<int>(chunk));
        }
    }
    return true;
}

std::optional<Factory> ParseSide(const std::string& text, std::string& error)
{
    if (text == "core")
    {
        return Factory::Core;
    }
    if (text == "lobby")
    {
        return Factory::Lobby;
    }
    error = "factory must be core or lobby, not '" + text + "'";
    return std::nullopt;
}

bool ReadNames(const std::string& path, std::map<int32_t, std::string>& names, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        std::istringstream words(line);
        int32_t id = 0;
        std::string name;
        if (!(words >> id >> name) || !names.emplace(id, name).second)
        {
            error = path + ":" + std::to_string(number) + ": expected a new \"id name\" line";
            return false;
        }
    }
    return true;
}

// How many sources the class definitions are split into.
bool ParseParts(const std::string& text, int& parts, std::string& error)
{
    constexpr int kMostParts = 64;
    const bool digits = !text.empty() && text.size() <= 2 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    parts = digits ? std::stoi(text) : 0;
    if (parts < 1 || parts > kMostParts)
    {
        error =
            "parts must be a whole number from 1 to " + std::to_string(kMostParts) + ", not '" + text + "'";
        return false;
    }
    return true;
}

bool CheckSide(const FileDescriptor& file, Factory side, std::string& error)
{
    for (int i = 0; i < file.message_type_count(); ++i)
    {
        const Descriptor& message = *file.message_type(i);
        const auto id = MessageId(message);
        if (!id)
        {
            error = message.full_name() + " has no (dm.msg_id) option";
            return false;
        }
        if (FactoryOf(*id) != side)
        {
            error = message.full_name() + " has id " + std::to_string(*id) + ", which the " +
                    (side == Factory::Core ? "core" : "lobby") +
                    " factory does not make: move it to a file of the other side's library";
            return false;
        }
    }
    return true;
}

}  // namespace

bool DmGenerator::Generate(const FileDescriptor* file, const std::string& parameter,
                           GeneratorContext* context, std::string* error) const
{
    const auto params = ParseParameters(parameter);
    if (IsOptionsOnly(*file))
    {
        return true;
    }
    if (auto it = params.find("factory"); it != params.end())
    {
        const auto side = ParseSide(it->second, *error);
        if (!side || !CheckSide(*file, *side, *error))
        {
            return false;
        }
    }
    int parts = 1;
    if (auto it = params.find("parts"); it != params.end() && !ParseParts(it->second, parts, *error))
    {
        return false;
    }
    GeneratedFile out;
    if (!WriteClasses(*file, parts, out, *error))
    {
        return false;
    }
    const std::string stem = FileStem(*file);
    if (!Emit(*context, stem + ".dm.fwd.h", out.forward) || !Emit(*context, stem + ".dm.h", out.header))
    {
        return false;
    }
    // The first source keeps the plain name; the others are <stem>.<k>.dm.cc.
    for (size_t k = 0; k < out.sources.size(); ++k)
    {
        const std::string name = k == 0 ? stem + ".dm.cc" : stem + "." + std::to_string(k) + ".dm.cc";
        if (!Emit(*context, name, out.sources[k]))
        {
            return false;
        }
    }
    return true;
}

bool DmGenerator::GenerateAll(const std::vector<const FileDescriptor*>& files, const std::string& parameter,
                              GeneratorContext* context, std::string* error) const
{
    const auto params = ParseParameters(parameter);
    const auto mode = params.find("mode");
    if (mode == params.end())
    {
        for (const FileDescriptor* file : files)
        {
            if (!Generate(file, parameter, context, error))
            {
                return false;
            }
        }
        return true;
    }
    std::vector<NamedFile> out;
    if (mode->second == "factory")
    {
        const auto it = params.find("factory");
        const auto side = ParseSide(it == params.end() ? "" : it->second, *error);
        if (!side || !WriteFactory(*side, files, out, *error))
        {
            return false;
        }
    }
    else if (mode->second == "names")
    {
        std::map<int32_t, std::string> extra;
        if (auto it = params.find("names"); it != params.end() && !ReadNames(it->second, extra, *error))
        {
            return false;
        }
        if (!WriteIdNames(files, extra, out, *error))
        {
            return false;
        }
    }
    else
    {
        *error = "mode must be factory or names, not '" + mode->second + "'";
        return false;
    }
    for (const auto& file : out)
    {
        if (!Emit(*context, file.name, file.text))
        {
            *error = "cannot write " + file.name;
            return false;
        }
    }
    return true;
}

}  // namespace dm::tools::protogen

#include "app/cli/AbilityCommand.h"

#include "engine/text/Printable.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityGroup.h"
#include "battle/ability/AbilityLoader.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/editor/AbilityFiles.h"
#include "battle/ability/editor/AbilityTreeDump.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

namespace dm::app
{

namespace
{

namespace fs = std::filesystem;
using AbilitySystem::AbilityError;
using AbilitySystem::AbilityLoader;
using AbilitySystem::ClassInfo;
using AbilitySystem::Editor::AbilityFiles;
using dm::engine::text::Printable;

struct Options
{
    std::string path;
    std::string kind = "auto";
    std::string out;
    bool inPlace = false;
    bool compare = false;
    std::string find;
};

// One document to work on: its file, its name below the folder and the class of its root.
struct Document
{
    fs::path file;
    std::string name;
    const ClassInfo* root;
};

const ClassInfo* RootOf(const std::string& kind, const std::string& name)
{
    if (kind == "ability")
    {
        return &AbilitySystem::Ability::StaticClass();
    }
    if (kind == "group")
    {
        return &AbilitySystem::AbilityGroup::StaticClass();
    }
    if (kind == "modifier" || name.starts_with("Modifier/") || name.find("/Modifier/") != std::string::npos)
    {
        return &AbilitySystem::Modifier::StaticClass();
    }
    return &AbilitySystem::Ability::StaticClass();
}

// A file stands for itself; a folder for every ability file below it.
bool Collect(const Options& o, std::vector<Document>& docs, std::ostream& err, const char* command)
{
    std::error_code ec;
    if (fs::is_directory(o.path, ec))
    {
        AbilityFiles files(o.path);
        for (const std::string& name : files.GetFiles())
        {
            docs.push_back({fs::path(o.path) / (name + std::string(AbilityFiles::kExtension)), name,
                            RootOf(o.kind, name)});
        }
        if (docs.empty())
        {
            err << "drakmoor ability " << command << ": no " << AbilityFiles::kExtension << " files below "
                << o.path << '\n';
            return false;
        }
        return true;
    }
    if (!fs::is_regular_file(o.path, ec))
    {
        err << "drakmoor ability " << command << ": no such file or folder: " << o.path << '\n';
        return false;
    }
    const fs::path file(o.path);
    docs.push_back(
        {file, file.generic_string(),
         RootOf(o.kind, file.parent_path().filename() == "Modifier" ? "Modifier/" + file.stem().string()
                                                                    : file.stem().string())});
    return true;
}

std::shared_ptr<AbilitySystem::Record> ReadDocument(const Document& d, std::vector<std::string>* warnings,
                                                    std::string& error)
{
    const auto text = AbilityFiles::ReadText(d.file);
    if (!text)
    {
        error = d.name + ": cannot read the file (missing, unreadable or larger than " +
                std::to_string(AbilityLoader::kMaxDocumentBytes) + " bytes)";
        return nullptr;
    }
    try
    {
        return AbilityLoader::Read(*d.root, *text, d.name, warnings);
    }
    catch (const AbilityError& e)
    {
        error = e.what();
        return nullptr;
    }
}

int Check(const Options& o, std::ostream& out, std::ostream& err)
{
    std::vector<Document> docs;
    if (!Collect(o, docs, err, "check"))
    {
        return 2;
    }
    int errors = 0;
    std::size_t warnings = 0;
    for (const Document& d : docs)
    {
        std::vector<std::string> found;
        std::string error;
        if (!ReadDocument(d, &found, error))
        {
            out << "error: " << Printable(error) << '\n';
            ++errors;
            continue;
        }
        for (const std::string& w : found)
        {
            out << "warning: " << Printable(w) << '\n';
        }
        warnings += found.size();
        out << "ok: " << Printable(d.name) << " (" << d.root->name << ")\n";
    }
    out << docs.size() << " file(s), " << errors << " refused, " << warnings << " warning(s)\n";
    return errors == 0 ? 0 : 1;
}

// The first line that differs, counted from 1.
std::size_t FirstDifferentLine(const std::string& a, const std::string& b)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        if (a[i] != b[i])
        {
            return line;
        }
        line += a[i] == '\n';
    }
    return line;
}

int Roundtrip(const Options& o, std::ostream& out, std::ostream& err)
{
    std::vector<Document> docs;
    if (!Collect(o, docs, err, "roundtrip"))
    {
        return 2;
    }
    if (docs.size() > 1 && !o.inPlace && !o.compare)
    {
        err << "drakmoor ability roundtrip: a folder needs --check or --in-place\n";
        return 2;
    }
    int failed = 0;
    for (const Document& d : docs)
    {
        std::string error;
        const auto tree = ReadDocument(d, nullptr, error);
        std::string written;
        if (tree)
        {
            try
            {
                written = AbilitySystem::Serializer::JsonSeri(*tree);
            }
            catch (const AbilityError& e)
            {
                error = d.name + ": cannot be written: " + e.what();
            }
        }
        if (!error.empty())
        {
            err << "drakmoor ability roundtrip: " << Printable(error) << '\n';
            ++failed;
            continue;
        }
        if (o.compare)
        {
            const std::string original = *AbilityFiles::ReadText(d.file);
            if (original == written)
            {
                out << "identical: " << Printable(d.name) << '\n';
            }
            else
            {
                out << "changed: " << Printable(d.name) << " (from line "
                    << FirstDifferentLine(original, written) << ")\n";
                ++failed;
            }
            continue;
        }
        const fs::path target = o.inPlace ? d.file : fs::path(o.out);
        if (target.empty())
        {
            out << written;
            continue;
        }
        std::ofstream file(target, std::ios::binary | std::ios::trunc);
        file << written;
        if (!file)
        {
            err << "drakmoor ability roundtrip: cannot write " << target.string() << '\n';
            ++failed;
            continue;
        }
        out << "wrote " << Printable(target.string()) << '\n';
    }
    return failed == 0 ? 0 : 1;
}

int List(const Options& o, std::ostream& out, std::ostream& err)
{
    std::error_code ec;
    if (!fs::is_directory(o.path, ec))
    {
        err << "drakmoor ability list: not a folder: " << o.path << '\n';
        return 2;
    }
    AbilityFiles files(o.path);
    if (!o.find.empty())
    {
        out << Printable(files.GetResPath(o.find).generic_string()) << '\n';
        return 0;
    }
    for (const std::string& name : files.GetFiles())
    {
        out << Printable(name) << '\n';
    }
    return 0;
}

int Tree(const Options& o, std::ostream& out, std::ostream& err)
{
    std::vector<Document> docs;
    std::error_code ec;
    if (fs::is_directory(o.path, ec))
    {
        err << "drakmoor ability tree: give one file, not a folder\n";
        return 2;
    }
    if (!Collect(o, docs, err, "tree"))
    {
        return 2;
    }
    std::string error;
    const auto tree = ReadDocument(docs.front(), nullptr, error);
    if (!tree)
    {
        err << "drakmoor ability tree: " << Printable(error) << '\n';
        return 1;
    }
    out << AbilitySystem::Editor::TreeDump(*tree);
    return 0;
}

using Run = int (*)(const Options&, std::ostream&, std::ostream&);

Subcommand Make(const char* name, const char* description, Run run, void (*extra)(CLI::App&, Options&))
{
    return Subcommand{
        std::string("ability ") + name, description,
        [run, extra](CLI::App& command)
        {
            auto options = std::make_shared<Options>();
            command.add_option("PATH", options->path, "An ability file, or a folder of them")->required();
            if (extra)
            {
                extra(command, *options);
            }
            return [options, run](std::ostream& o, std::ostream& e) { return run(*options, o, e); };
        }};
}

void KindOption(CLI::App& command, Options& o)
{
    command
        .add_option("--kind", o.kind,
                    "Root of the documents: ability, group, modifier or auto (Modifier/ folders)")
        ->check(CLI::IsMember({"auto", "ability", "group", "modifier"}))
        ->capture_default_str();
}

}  // namespace

std::vector<Subcommand> AbilityCommands()
{
    return {
        Make("check", "Validate ability files: every fault the battle would refuse, and unknown names", Check,
             KindOption),
        Make("roundtrip", "Read ability files and write them back in the canonical layout", Roundtrip,
             [](CLI::App& command, Options& o)
             {
                 KindOption(command, o);
                 auto* out = command.add_option("-o,--out", o.out,
                                                "Write to this file instead of the standard output");
                 auto* inPlace = command.add_flag("--in-place", o.inPlace, "Rewrite each file in place");
                 auto* compare = command.add_flag(
                     "--check", o.compare, "Write nothing; say whether each file would stay byte-identical");
                 out->excludes(inPlace)->excludes(compare);
                 inPlace->excludes(compare);
             }),
        Make("list", "List the ability file names below a folder", List,
             [](CLI::App& command, Options& o)
             { command.add_option("--find", o.find, "Print the file path a name resolves to instead"); }),
        Make("tree", "Print the tree of one ability file", Tree, KindOption),
    };
}

}  // namespace dm::app

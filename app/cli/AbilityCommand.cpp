#include "app/cli/AbilityCommand.h"

#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityGroup.h"
#include "battle/ability/AbilityLoader.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/ReferenceNames.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/editor/AbilityEditing.h"
#include "battle/ability/editor/AbilityFiles.h"
#include "battle/ability/editor/AbilityTitles.h"
#include "battle/ability/editor/AbilityTreeDump.h"
#include "battle/ability/editor/ExpressionPreview.h"
#include "battle/ability/editor/MirrorDump.h"
#include "battle/ability/editor/MirrorSource.h"
#include "battle/ability/editor/MirrorTree.h"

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
using AbilitySystem::Editor::AbilityEditing;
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
    // Editing.
    std::string what;  // the event type, class or modifier name the edit names
    std::string name;
    std::string event;
    std::string modifier;
    std::string into;
    std::string place;
    int at = -1;
    bool force = false;
    std::vector<std::string> sets;
    // The language of the generated labels ("English", "ChineseSimplified", ...).
    std::string language = "English";
    bool toData = false;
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
        // Named as what it is: missing, a FIFO, a device, a loop of links.
        std::string error;
        AbilityFiles::ReadText(o.path, &error);
        err << "drakmoor ability " << command << ": "
            << (fs::exists(fs::symlink_status(o.path, ec)) ? error
                                                           : Printable(o.path) + ": no such file or folder")
            << '\n';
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
    std::string why;
    const auto text = AbilityFiles::ReadText(d.file, &why);
    if (!text)
    {
        error = d.name + ": cannot be read: " + engine::text::CauseOf(why, d.file);
        return nullptr;
    }
    try
    {
        // The battle's rules: a member the reader would skip (a typo, another kind of file) is refused.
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
        const fs::path found = files.GetResPath(o.find);
        if (!fs::is_regular_file(found, ec))
        {
            err << "drakmoor ability list: no ability file named \"" << Printable(o.find) << "\" below "
                << Printable(o.path) << '\n';
            return kExitFailed;
        }
        out << Printable(found.generic_string()) << '\n';
        return kExitOk;
    }
    for (const std::string& name : files.GetFiles())
    {
        out << Printable(name) << '\n';
    }
    return 0;
}

// Prints one view of one file.
int Print(const Options& o, std::ostream& out, std::ostream& err, const char* command,
          std::string (*view)(const AbilitySystem::Record&))
{
    std::vector<Document> docs;
    std::error_code ec;
    if (fs::is_directory(o.path, ec))
    {
        err << "drakmoor ability " << command << ": " << Printable(o.path) << ": is a folder, not a file\n";
        return 2;
    }
    if (!Collect(o, docs, err, command))
    {
        return 2;
    }
    std::string error;
    const auto tree = ReadDocument(docs.front(), nullptr, error);
    if (!tree)
    {
        err << "drakmoor ability " << command << ": " << Printable(error) << '\n';
        return 1;
    }
    out << view(*tree);
    return 0;
}

int Tree(const Options& o, std::ostream& out, std::ostream& err)
{
    return Print(o, out, err, "tree", &AbilitySystem::Editor::TreeDump);
}

// The document taken through its mirror tree (the references rebuilt from the hierarchy) and back.
std::string ThroughMirrors(const AbilitySystem::Record& root)
{
    using AbilitySystem::Editor::MirrorTree;
    const auto tree = MirrorTree::ClassToMono(root);
    MirrorTree::FixAll(*tree);
    const auto back = MirrorTree::MonoToClass(*tree);
    if (!back)
    {
        throw AbilityError("the mirror tree has no data class at its root");
    }
    return AbilitySystem::Serializer::JsonSeri(*back);
}

int Mirror(const Options& o, std::ostream& out, std::ostream& err)
{
    if (!o.toData)
    {
        return Print(o, out, err, "mirror", &AbilitySystem::Editor::MirrorDump);
    }
    try
    {
        return Print(o, out, err, "mirror", &ThroughMirrors);
    }
    catch (const AbilityError& e)
    {
        err << "drakmoor ability mirror: " << Printable(e.what()) << '\n';
        return kExitFailed;
    }
}

// Every expression of one document with the value it comes to beside the battle's stand-ins.
int Preview(const Options& o, std::ostream& out, std::ostream& err)
{
    std::vector<Document> docs;
    std::error_code ec;
    if (fs::is_directory(o.path, ec))
    {
        err << "drakmoor ability preview: " << Printable(o.path) << ": is a folder, not a file\n";
        return kExitUsage;
    }
    if (!Collect(o, docs, err, "preview"))
    {
        return kExitUsage;
    }
    std::string error;
    const auto tree = ReadDocument(docs.front(), nullptr, error);
    if (!tree)
    {
        err << "drakmoor ability preview: " << Printable(error) << '\n';
        return kExitFailed;
    }
    std::vector<AbilitySystem::Editor::PreviewLine> lines;
    try
    {
        lines = AbilitySystem::Editor::ExpressionPreview::Preview(tree);
    }
    catch (const AbilityError& e)
    {
        err << "drakmoor ability preview: " << Printable(e.what()) << '\n';
        return kExitFailed;
    }
    out << "references read "
        << AbilitySystem::Serializer::FloatText(AbilitySystem::Editor::ExpressionPreview::kReferenceValue)
        << ", " << AbilitySystem::kAttackDamageName << " "
        << AbilitySystem::Serializer::FloatText(AbilitySystem::Editor::ExpressionPreview::kAttackDamage)
        << '\n';
    int failed = 0;
    for (const auto& line : lines)
    {
        out << Printable(line.path);
        if (!line.text.empty())
        {
            out << " \"" << Printable(line.text) << '"';
        }
        if (line.value)
        {
            out << " = " << AbilitySystem::Serializer::FloatText(*line.value) << '\n';
        }
        else
        {
            out << ": " << Printable(line.error) << '\n';
            ++failed;
        }
    }
    // A name only a battle gives (a monster row's value) is shown, not a fault of the file.
    out << lines.size() << " value(s), " << failed << " without a value here\n";
    return kExitOk;
}

// The mirror sources of every data class, below the folder.
int GenMirrors(const Options& o, std::ostream& out, std::ostream& err)
{
    std::error_code ec;
    if (fs::exists(o.path, ec) && !fs::is_directory(o.path, ec))
    {
        err << "drakmoor ability gen-mirrors: " << Printable(o.path) << ": is not a folder\n";
        return kExitUsage;
    }
    std::vector<fs::path> written;
    try
    {
        written = AbilitySystem::Editor::MirrorSource::BuildScripts(
            o.path, AbilitySystem::IsChineseLanguage(o.language));
    }
    catch (const fs::filesystem_error& e)
    {
        err << "drakmoor ability gen-mirrors: cannot write " << Printable(e.path1().string()) << '\n';
        return kExitFailed;
    }
    for (const fs::path& file : written)
    {
        out << "wrote " << Printable(file.generic_string()) << '\n';
    }
    out << written.size() << " mirror(s)\n";
    return kExitOk;
}

// The file an edit works on: ".bytes" is added to a path without it.
fs::path EditFile(const std::string& path)
{
    fs::path file(path);
    if (file.extension() != AbilityFiles::kExtension)
    {
        file += std::string(AbilityFiles::kExtension);
    }
    return file;
}

// Writes the text next to the file first, so a failed write never leaves half a document.
bool Save(const fs::path& file, const std::string& text, std::ostream& err, const char* command)
{
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
        {
            err << "drakmoor ability " << command << ": cannot write " << Printable(temp.string()) << '\n';
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec)
    {
        fs::remove(temp, ec);
        err << "drakmoor ability " << command << ": cannot write " << Printable(file.string()) << '\n';
        return false;
    }
    return true;
}

int New(const Options& o, std::ostream& out, std::ostream& err)
{
    std::error_code ec;
    if (fs::is_directory(o.path, ec))
    {
        err << "drakmoor ability new: " << Printable(o.path) << ": is a folder, not a file\n";
        return kExitUsage;
    }
    const fs::path file = EditFile(o.path);
    const std::string name = o.name.empty() ? file.stem().string() : o.name;
    if (fs::exists(file, ec) && !o.force)
    {
        err << "drakmoor ability new: " << Printable(file.string()) << " exists (--force replaces it)\n";
        return 1;
    }
    if (!AbilityLoader::IsSafeResourceName(name))
    {
        err << "drakmoor ability new: \"" << Printable(name) << "\" is not a name a document may have\n";
        return 2;
    }
    if (!file.parent_path().empty() && !fs::is_directory(file.parent_path(), ec))
    {
        err << "drakmoor ability new: no such folder: " << Printable(file.parent_path().string()) << '\n';
        return 2;
    }
    const ClassInfo* root = RootOf(o.kind == "auto" ? "ability" : o.kind, name);
    try
    {
        const auto doc = AbilityEditing::NewDocument(*root, name);
        if (!Save(file, AbilityEditing::Write(*doc, name), err, "new"))
        {
            return 1;
        }
    }
    catch (const AbilityError& e)
    {
        err << "drakmoor ability new: " << Printable(e.what()) << '\n';
        return 1;
    }
    out << "wrote " << Printable(file.string()) << " (" << root->name << " \"" << Printable(name) << "\")\n";
    return 0;
}

using Edit = void (*)(const Options&, AbilitySystem::Record&);

// Reads the document, applies the edit and writes it back once the reader takes the result.
int EditDocument(const Options& o, std::ostream& out, std::ostream& err, const char* command, Edit edit)
{
    Options file = o;
    std::error_code ec;
    if (!fs::is_directory(o.path, ec))
    {
        file.path = EditFile(o.path).string();
    }
    std::vector<Document> docs;
    if (fs::is_directory(file.path, ec))
    {
        err << "drakmoor ability " << command << ": " << Printable(o.path) << ": is a folder, not a file\n";
        return 2;
    }
    if (!Collect(file, docs, err, command))
    {
        return 2;
    }
    std::string error;
    const auto tree = ReadDocument(docs.front(), nullptr, error);
    if (!tree)
    {
        err << "drakmoor ability " << command << ": " << Printable(error) << '\n';
        return 1;
    }
    try
    {
        edit(o, *tree);
        if (!Save(docs.front().file, AbilityEditing::Write(*tree, docs.front().name), err, command))
        {
            return 1;
        }
    }
    catch (const AbilityError& e)
    {
        err << "drakmoor ability " << command << ": " << Printable(e.what()) << '\n';
        return 1;
    }
    out << "wrote " << Printable(docs.front().file.string()) << '\n';
    return 0;
}

AbilitySystem::Editor::EditPlace PlaceOf(const Options& o, const std::string& path)
{
    return {AbilityEditing::ParseEvent(o.event), o.modifier, AbilityEditing::ParsePath(path)};
}

AbilitySystem::Editor::FieldValues FieldsOf(const Options& o)
{
    AbilitySystem::Editor::FieldValues fields;
    for (const std::string& set : o.sets)
    {
        const std::size_t eq = set.find('=');
        if (eq == std::string::npos || eq == 0)
        {
            throw AbilityError("--set \"" + Printable(set) + "\": write field=value");
        }
        fields.emplace_back(set.substr(0, eq), set.substr(eq + 1));
    }
    return fields;
}

int AddEvent(const Options& o, std::ostream& out, std::ostream& err)
{
    return EditDocument(
        o, out, err, "add event",
        [](const Options& opt, AbilitySystem::Record& root)
        { AbilityEditing::AddEvent(root, AbilityEditing::ParseEvent(opt.what), opt.modifier); });
}

int RemoveEvent(const Options& o, std::ostream& out, std::ostream& err)
{
    return EditDocument(
        o, out, err, "remove event",
        [](const Options& opt, AbilitySystem::Record& root)
        { AbilityEditing::RemoveEvent(root, AbilityEditing::ParseEvent(opt.what), opt.modifier); });
}

int AddModifier(const Options& o, std::ostream& out, std::ostream& err)
{
    return EditDocument(o, out, err, "add modifier",
                        [](const Options& opt, AbilitySystem::Record& root)
                        { AbilityEditing::AddModifier(root, opt.what); });
}

int RemoveModifier(const Options& o, std::ostream& out, std::ostream& err)
{
    return EditDocument(o, out, err, "remove modifier",
                        [](const Options& opt, AbilitySystem::Record& root)
                        { AbilityEditing::RemoveModifier(root, opt.what); });
}

int AddAction(const Options& o, std::ostream& out, std::ostream& err)
{
    return EditDocument(o, out, err, "add action",
                        [](const Options& opt, AbilitySystem::Record& root)
                        {
                            AbilityEditing::AddAction(
                                root, PlaceOf(opt, opt.into), opt.what, FieldsOf(opt),
                                opt.at < 0 ? std::nullopt : std::optional<std::size_t>(opt.at));
                        });
}

int RemoveAction(const Options& o, std::ostream& out, std::ostream& err)
{
    return EditDocument(o, out, err, "remove action",
                        [](const Options& opt, AbilitySystem::Record& root)
                        { AbilityEditing::RemoveAction(root, PlaceOf(opt, opt.place)); });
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
        Make("mirror", "Print the authoring layout of one ability file: its objects and their mirror fields",
             Mirror,
             [](CLI::App& command, Options& o)
             {
                 KindOption(command, o);
                 command.add_flag("--to-data", o.toData,
                                  "Print the document converted back from its mirror tree instead (the "
                                  "references rebuilt from the hierarchy)");
             }),
        Make("preview",
             "Print every expression of one ability or modifier file with its value (references 999, "
             "%attackdamage 1)",
             Preview, KindOption),
        Subcommand{
            "ability gen-mirrors", "Write the authoring mirror source of every data class below a folder",
            [](CLI::App& command)
            {
                auto options = std::make_shared<Options>();
                command.add_option("OUT", options->path, "The folder the mirrors go in (made when missing)")
                    ->required();
                command
                    .add_option("--language", options->language,
                                "The system language of the labels: English, ChineseSimplified, ...")
                    ->capture_default_str();
                return [options](std::ostream& o, std::ostream& e) { return GenMirrors(*options, o, e); };
            }},
        Make("new", "Write a new ability (or modifier, or group) file with the starting defaults", New,
             [](CLI::App& command, Options& o)
             {
                 command.add_option("--kind", o.kind, "What the document is: ability, group or modifier")
                     ->check(CLI::IsMember({"auto", "ability", "group", "modifier"}));
                 command.add_option("--name", o.name, "The document's name (the file's name when not given)");
                 command.add_flag("--force", o.force, "Replace a file that exists");
             }),
        Make("add event", "Add an event to an ability or modifier file", AddEvent,
             [](CLI::App& command, Options& o)
             {
                 KindOption(command, o);
                 command.add_option("TYPE", o.what, "The event type, such as OnSpellStart")->required();
                 command.add_option("--modifier", o.modifier, "Add it to this modifier of the ability");
             }),
        Make("remove event", "Remove an event (and its actions) from an ability or modifier file",
             RemoveEvent,
             [](CLI::App& command, Options& o)
             {
                 KindOption(command, o);
                 command.add_option("TYPE", o.what, "The event type, such as OnSpellStart")->required();
                 command.add_option("--modifier", o.modifier, "Remove it from this modifier of the ability");
             }),
        Make("add modifier", "Add a modifier to an ability file", AddModifier,
             [](CLI::App& command, Options& o)
             { command.add_option("NAME", o.what, "The modifier's name")->required(); }),
        Make("remove modifier", "Remove a modifier from an ability file", RemoveModifier,
             [](CLI::App& command, Options& o)
             { command.add_option("NAME", o.what, "The modifier's name")->required(); }),
        Make("add action", "Add an action to an event of an ability or modifier file", AddAction,
             [](CLI::App& command, Options& o)
             {
                 KindOption(command, o);
                 command.add_option("CLASS", o.what, "The action class, such as Damage")->required();
                 command.add_option("--event", o.event, "The event that runs it")->required();
                 command.add_option("--modifier", o.modifier, "The event is this modifier's");
                 command.add_option(
                     "--into", o.into,
                     "Put it in the actions of the action at this place (2, or 2/0 for nested ones)");
                 command.add_option("--at", o.at, "Its place in the list (the end when not given)")
                     ->check(CLI::NonNegativeNumber);
                 command.add_option("--set", o.sets, "A field value, field=value (repeat for more)");
             }),
        Make("remove action", "Remove an action from an event of an ability or modifier file", RemoveAction,
             [](CLI::App& command, Options& o)
             {
                 KindOption(command, o);
                 command
                     .add_option("PLACE", o.place,
                                 "The action's place in the event: 2, or 2/0 for nested ones")
                     ->required();
                 command.add_option("--event", o.event, "The event that runs it")->required();
                 command.add_option("--modifier", o.modifier, "The event is this modifier's");
             }),
    };
}

}  // namespace dm::app

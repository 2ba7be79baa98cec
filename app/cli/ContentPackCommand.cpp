#include "app/cli/ContentPackCommand.h"

#include "engine/text/FileRead.h"

#include "core/crypto/Ed25519.h"

#include "tables/content/ContentCompiler.h"

#include "assets/loader/PublisherSignature.h"
#include "assets/pack/ContentPacker.h"

#include "app/host/ModuleFile.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>

namespace dm::app
{

namespace
{

namespace fs = std::filesystem;

// An asset added by hand is held whole while it is packed.
constexpr std::size_t kMaxAddedBytes = std::size_t{512} << 20;

struct PackArgs
{
    std::string source;
    std::string out;
    std::string version = "1.0.0";
    std::string key = DM_PUBLISHER_KEY_FILE;
    std::string resources;
    std::vector<std::string> add;
    std::vector<std::string> addFolder;
};

// Table blobs compiled from SRC/tables into a scratch folder, as "Cfgs/<name>" text assets.
bool AddTables(const fs::path& source, std::vector<assets::pack::PackItem>& items, std::ostream& err)
{
    std::error_code ec;
    if (!fs::is_directory(source / "tables", ec))
    {
        return true;
    }
    const fs::path scratch = fs::temp_directory_path() / ("dm_pack_tables_" + std::to_string(::getpid()));
    fs::remove_all(scratch, ec);
    std::vector<fs::path> written;
    const tables::TableStatus status =
        tables::ContentCompiler::CompileAll(source / "tables", scratch, &written);
    bool ok = static_cast<bool>(status);
    if (!ok)
    {
        err << "drakmoor content pack: " << status.error->Describe() << '\n';
    }
    for (const fs::path& blob : written)
    {
        const std::string rel = fs::relative(blob, scratch, ec).generic_string();
        engine::text::FileBytes read = engine::text::ReadFileBytes(blob, kMaxAddedBytes);
        if (!read)
        {
            err << "drakmoor content pack: " << read.error << '\n';
            ok = false;
            continue;
        }
        items.push_back({"Assets/HotfixRes/TextAsset/" + rel + ".bytes", Resvault::AssetType::TextAsset,
                         std::move(read.bytes)});
    }
    fs::remove_all(scratch, ec);
    return ok;
}

// A code file whose own signature does not verify with `verify`, which the client would never load.
assets::pack::CodeCheck SignedCode(host::ModuleFile::Verifier verify)
{
    return [verify = std::move(verify)](const std::string&, std::span<const std::uint8_t> bytes)
    {
        std::string error;
        return host::ModuleFile::Read(bytes, verify, error) ? std::string()
                                                            : "not a signed code file: " + error;
    };
}

// The tree's parts the packer reads; a folder holding none of them is no content tree.
bool IsContentTree(const fs::path& source)
{
    std::error_code ec;
    return fs::is_directory(source / "assets", ec) || fs::is_directory(source / "ui", ec) ||
           fs::is_directory(source / "tables", ec);
}

int Pack(const PackArgs& a, std::ostream& out, std::ostream& err)
{
    if (!IsContentTree(a.source))
    {
        err << "drakmoor content pack: " << a.source
            << " is no content tree: it holds none of assets/, ui/ and tables/\n";
        return kExitFailed;
    }
    std::string keyError;
    bool unreadable = false;
    const auto key = core::Ed25519::ReadPrivateKeyFile(a.key, keyError, &unreadable);
    if (!key)
    {
        err << "drakmoor content pack: " << keyError << '\n';
        return unreadable ? kExitUsage : kExitFailed;
    }
    // Code must be the publisher's, signed by the key that signs the rest.
    const core::Ed25519::PublicKey publisher = core::Ed25519::PublicOf(*key);
    const auto checkCode =
        SignedCode([publisher](std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature)
                   { return core::Ed25519::Verify(publisher, data, signature); });
    std::vector<std::string> errors;
    std::vector<assets::pack::PackItem> items = assets::pack::ContentTree::Scan(a.source, errors);
    if (!AddTables(a.source, items, err))
    {
        return 1;
    }
    for (const std::string& spec : a.add)
    {
        const auto eq = spec.find('=');
        const std::string file = spec.substr(0, eq);
        const std::string path = eq == std::string::npos ? "" : spec.substr(eq + 1);
        const auto kind = assets::pack::ContentTree::KindOf(path);
        if (eq == std::string::npos || !kind)
        {
            errors.push_back("--add " + spec + ": expected FILE=Assets/... with a known extension");
            continue;
        }
        engine::text::FileBytes read = engine::text::ReadFileBytes(file, kMaxAddedBytes);
        if (!read)
        {
            errors.push_back("--add " + spec + ": " + read.error);
            continue;
        }
        if (*kind == Resvault::AssetType::SpriteAtlas)
        {
            // An atlas travels with the picture it names.
            if (auto item = assets::pack::ContentTree::Item(file, path, errors))
            {
                items.push_back(std::move(*item));
            }
            continue;
        }
        items.push_back({path, *kind, std::move(read.bytes)});
    }
    for (const std::string& spec : a.addFolder)
    {
        const auto eq = spec.find('=');
        if (eq == std::string::npos || !spec.substr(eq + 1).starts_with("Assets/"))
        {
            errors.push_back("--add-folder " + spec + ": expected FOLDER=Assets/...");
            continue;
        }
        for (auto& item : assets::pack::ContentTree::Folder(spec.substr(0, eq), spec.substr(eq + 1), errors))
        {
            items.push_back(std::move(item));
        }
    }
    if (errors.empty())
    {
        auto result = assets::pack::ContentPacker::Pack(std::move(items), a.out, {a.version, key, checkCode});
        errors = std::move(result.errors);
        if (errors.empty())
        {
            for (const fs::path& path : result.written)
            {
                out << path.string() << '\n';
            }
            out << result.manifest.bundles.size() << " bundles, " << result.manifest.assets.size()
                << " assets, version " << result.manifest.ver << '\n';
        }
    }
    if (errors.empty() && !a.resources.empty())
    {
        for (const fs::path& path :
             assets::pack::ContentTree::CopyBuiltinResources(a.source, a.resources, errors))
        {
            out << path.string() << '\n';
        }
    }
    for (const std::string& e : errors)
    {
        err << "drakmoor content pack: " << e << '\n';
    }
    return errors.empty() ? 0 : 1;
}

int Verify(const std::string& dir, std::ostream& out, std::ostream& err)
{
    const auto report =
        assets::pack::ContentVerifier::Verify(dir, SignedCode(&Resvault::PublisherSignature::Verify));
    for (const std::string& p : report.problems)
    {
        err << "drakmoor content verify: " << p << '\n';
    }
    if (!report.problems.empty())
    {
        err << report.problems.size() << " problem(s)\n";
        return 1;
    }
    out << dir << ": " << report.bundles << " bundles, " << report.assets << " assets: OK\n";
    return 0;
}

}  // namespace

std::vector<Subcommand> ContentPackCommands()
{
    Subcommand pack{
        "content pack", "Build bundles, the lookup tables and the signed Versions.bundle from a content tree",
        [](CLI::App& command)
        {
            auto a = std::make_shared<PackArgs>();
            command.add_option("SRC", a->source, "The content tree (assets/, ui/, tables/)")
                ->required()
                ->check(InputFolder());
            command.add_option("OUT", a->out, "The bundle folder to write")->required();
            command.add_option("--version", a->version, "Content version, three or four numbers (1.0.3)")
                ->capture_default_str()
                ->check(
                    [](const std::string& v)
                    {
                        std::istringstream in(v);
                        int parts = 0;
                        std::string part;
                        while (std::getline(in, part, '.'))
                        {
                            if (part.empty() || part.size() > 9 ||
                                part.find_first_not_of("0123456789") != std::string::npos)
                            {
                                return std::string("a version is three or four dot-separated numbers");
                            }
                            ++parts;
                        }
                        // The package check compares all but the last number, so three at least.
                        return parts >= 3 && parts <= 4 && v.back() != '.'
                                   ? std::string()
                                   : std::string("a version is three or four dot-separated numbers");
                    });
            command.add_option("--key", a->key, "Publisher private key (PEM)")
                ->check(InputFile())
                ->capture_default_str();
            command.add_option("--resources", a->resources, "Folder to copy the built-in resources into");
            command.add_option("--add", a->add, "Extra asset FILE=PROJECT_PATH (repeatable)");
            command.add_option("--add-folder", a->addFolder,
                               "Every file below FOLDER as an asset of PROJECT_FOLDER, FOLDER=PROJECT_FOLDER "
                               "(repeatable)");
            return [a](std::ostream& o, std::ostream& e) { return Pack(*a, o, e); };
        }};
    Subcommand verify{
        "content verify", "Check a bundle folder: signatures, lengths, CRC-32 and SHA-256",
        [](CLI::App& command)
        {
            auto dir = std::make_shared<std::string>();
            command.add_option("DIR", *dir, "The bundle folder")->required()->check(InputFolder());
            return [dir](std::ostream& o, std::ostream& e) { return Verify(*dir, o, e); };
        }};
    return {std::move(pack), std::move(verify)};
}

}  // namespace dm::app

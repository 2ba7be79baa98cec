#include "app/cli/ContentPackCommand.h"

#include "core/crypto/Ed25519.h"

#include "app/content/ContentPack.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

namespace dm::app
{

namespace
{

struct Options
{
    ContentPackDef def;
    std::string key = DM_PUBLISHER_KEY_FILE;
};

}  // namespace

Subcommand ContentPackCommand()
{
    return Subcommand{
        "content pack",
        "Build a packaged content tree (or, with --server, a content server's tree)",
        [](CLI::App& pack)
        {
            auto o = std::make_shared<Options>();
            o->def.tables = DM_BUILD_CONTENT_DIR;
            o->def.ui = DM_SOURCE_CONTENT_DIR "/ui";
            o->def.gameconfig = DM_SOURCE_CONTENT_DIR "/config/gameconfig.json";
            o->def.module = DM_LOBBY_MODULE_FILE;
            o->def.font = DM_PLACEHOLDER_FONT;
            pack.add_option("--out", o->def.out, "folder to write the tree into")->required();
            pack.add_option("--version", o->def.version, "content version of the manifest")
                ->capture_default_str();
            pack.add_option("--module", o->def.module, "the signed lobby module")->capture_default_str();
            pack.add_option("--patch", o->def.patch, "a signed core patch");
            pack.add_option("--tables", o->def.tables, "folder holding Cfgs/total and Cfgs/totalm")
                ->capture_default_str();
            pack.add_option("--ui", o->def.ui, "window panels, terms and sprites")->capture_default_str();
            pack.add_option("--gameconfig", o->def.gameconfig, "channel configuration JSON")
                ->capture_default_str();
            pack.add_option("--key", o->key, "the publisher's private key (PEM)")->capture_default_str();
            pack.add_flag("--server", o->def.server, "write a content server's tree (<out>/<platform>/...)");
            pack.add_flag("--no-update{false}", o->def.contentUpdate,
                          "pack a channel configuration that does not check for content updates");
            pack.add_option("--platform", o->def.platform, "platform folder of a server tree")
                ->capture_default_str();
            return [o](std::ostream& out, std::ostream& err) -> int
            {
                std::ifstream in(o->key, std::ios::binary);
                std::stringstream pem;
                pem << in.rdbuf();
                const auto key = core::Ed25519::ReadPrivateKeyPem(pem.str());
                if (!key)
                {
                    err << "drakmoor content pack: no Ed25519 private key in " << o->key << '\n';
                    return 1;
                }
                o->def.key = *key;
                const auto result = PackContent(o->def);
                if (!result.ok())
                {
                    err << "drakmoor content pack: " << result.error << '\n';
                    return 1;
                }
                out << "wrote " << result.written.size() << " files into " << o->def.out.string()
                    << " (version " << o->def.version << ")\n";
                return 0;
            };
        },
    };
}

}  // namespace dm::app

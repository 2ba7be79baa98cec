#include "app/cli/ContentGameconfigCommand.h"

#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"

#include "core/crypto/Ed25519.h"
#include "core/storage/UtilFiles.h"

#include "app/config/GameConfigError.h"
#include "app/config/PGameConfig.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <string>

namespace dm::app
{

namespace
{
constexpr std::size_t kMaxConfigFileBytes = std::size_t{32} << 10;
}  // namespace

Subcommand ContentGameconfigCommand()
{
    return Subcommand{
        "content gameconfig",
        "Encipher a channel configuration JSON file into \"gameconfig\"",
        [](CLI::App& gameconfig)
        {
            auto in = std::make_shared<std::string>();
            auto out = std::make_shared<std::string>();
            auto key = std::make_shared<std::string>(DM_PUBLISHER_KEY_FILE);
            gameconfig.add_option("IN", *in, "channel configuration JSON")->required()->check(InputFile());
            gameconfig.add_option("OUT", *out, "the enciphered file to write (and OUT.sig beside it)")
                ->required()
                ->check(OutputFile());
            gameconfig.add_option("--key", *key, "the publisher's private key (PEM) that signs it")
                ->check(InputFile())
                ->capture_default_str();
            return [in, out, key](std::ostream& stdOut, std::ostream& stdErr) -> int
            {
                std::string error;
                bool unreadable = false;
                const auto signer = dm::core::Ed25519::ReadPrivateKeyFile(*key, error, &unreadable);
                if (!signer)
                {
                    stdErr << "drakmoor content gameconfig: " << error << '\n';
                    return unreadable ? kExitUsage : kExitFailed;
                }
                // The configuration's text has a 15-bit length prefix: a larger file is refused unread.
                const engine::text::FileRead text = engine::text::ReadFile(*in, kMaxConfigFileBytes);
                if (!text)
                {
                    stdErr << "drakmoor content gameconfig: " << text.error << '\n';
                    return kExitUsage;
                }
                try
                {
                    const auto file = Quillmere::Config::PGameConfig::Encode(text.bytes);
                    // The client uses the file only with the publisher's signature beside it.
                    const auto signature = dm::core::Ed25519::Sign(*signer, file);
                    if (!Util::WriteBinaryFile(file, *out) ||
                        !Util::WriteBinaryFile(signature, *out + ".sig"))
                    {
                        stdErr << "drakmoor content gameconfig: cannot write " << *out << '\n';
                        return 1;
                    }
                    stdOut << "wrote " << *out << " (" << file.size() << " bytes)\n";
                    return 0;
                }
                catch (const Quillmere::Config::GameConfigError& e)
                {
                    stdErr << "drakmoor content gameconfig: " << engine::text::Printable(*in) << ": "
                           << e.what() << '\n';
                    return 1;
                }
            };
        },
    };
}

}  // namespace dm::app

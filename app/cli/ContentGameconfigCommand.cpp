#include "app/cli/ContentGameconfigCommand.h"

#include "core/crypto/Ed25519.h"
#include "core/storage/UtilFiles.h"

#include "app/config/GameConfigError.h"
#include "app/config/PGameConfig.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace dm::app
{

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
                std::ifstream keyIn(*key, std::ios::binary);
                std::stringstream pem;
                pem << keyIn.rdbuf();
                const auto signer = dm::core::Ed25519::ReadPrivateKeyPem(pem.str());
                if (!signer)
                {
                    stdErr << "drakmoor content gameconfig: no Ed25519 private key in " << *key << '\n';
                    return 1;
                }
                const auto text = Util::ReadBinaryFile(*in);
                if (!text)
                {
                    stdErr << "drakmoor content gameconfig: cannot read " << *in << '\n';
                    return 1;
                }
                try
                {
                    const auto file = Quillmere::Config::PGameConfig::Encode(
                        std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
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
                    stdErr << "drakmoor content gameconfig: " << *in << ": " << e.what() << '\n';
                    return 1;
                }
            };
        },
    };
}

}  // namespace dm::app

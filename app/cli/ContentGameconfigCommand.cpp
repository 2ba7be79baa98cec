#include "app/cli/ContentGameconfigCommand.h"

#include "core/storage/UtilFiles.h"

#include "app/config/GameConfigError.h"
#include "app/config/PGameConfig.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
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
            gameconfig.add_option("IN", *in, "channel configuration JSON")->required();
            gameconfig.add_option("OUT", *out, "the enciphered file to write")->required();
            return [in, out](std::ostream& stdOut, std::ostream& stdErr) -> int
            {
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
                    if (!Util::WriteBinaryFile(file, *out))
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

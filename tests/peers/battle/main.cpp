// dm-battle-peer: a loopback battle server for manual runs; prints its port and stops by itself.
#include "tests/peers/battle/BattlePeer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// Exit codes: 0 after the run or --help, 1 when the peer cannot start, 2 for a bad command line.
int main(int argc, char** argv)
{
    dm::tests::peers::BattlePeerDef def;
    def.echo = true;
    def.maxRunMs = 30000;
    constexpr const char* kUsage = "usage: dm-battle-peer [--host H] [--loss 0..1] [--seconds N]\n";
    // Options come in pairs of name and value, so i stays on the names; in "--host --help" the
    // second word is taken as the host.
    for (int i = 1; i < argc; i += 2)
    {
        const std::string key = argv[i];
        if (key == "--help")
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (key != "--host" && key != "--loss" && key != "--seconds")
        {
            std::fprintf(stderr, "dm-battle-peer: unknown option %s\n%s", key.c_str(), kUsage);
            return 2;
        }
        if (i + 1 >= argc)
        {
            std::fprintf(stderr, "dm-battle-peer: %s needs a value\n%s", key.c_str(), kUsage);
            return 2;
        }
        const std::string value = argv[i + 1];
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // The whole text must be a number: "5x" leaves end at the x and is refused. "nan" parses,
        // but fails the range comparisons below.
        const bool numeric = end != value.c_str() && *end == '\0';
        if (key == "--host")
        {
            def.host = value;
        }
        else if (key == "--loss" && numeric && number >= 0 && number <= 1)
        {
            def.faults.loss = number;
        }
        else if (key == "--seconds" && numeric && number > 0 && number <= 3600)
        {
            // Fractions count: 1.5 seconds becomes 1500 ms.
            def.maxRunMs = static_cast<std::int64_t>(number * 1000);
        }
        else
        {
            std::fprintf(stderr, "dm-battle-peer: bad option %s %s\n%s", key.c_str(), value.c_str(), kUsage);
            return 2;
        }
    }
    dm::tests::peers::BattlePeer peer(def);
    if (!peer.Start())
    {
        std::fprintf(stderr, "dm-battle-peer: cannot bind %s\n", def.host.c_str());
        return 1;
    }
    std::printf("%u\n", peer.Port());
    // Stdout to a pipe is buffered, so without the flush a script would see the port only when the
    // program exits.
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(def.maxRunMs));
    return 0;
}

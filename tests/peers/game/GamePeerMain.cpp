// dm-game-peer: the loopback game server the lobby is tried against. It prints the route address to
// give the client (`drakmoor run --gateway HOST:PORT`) and serves until it is interrupted.
#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"

#include "tests/peers/game/GamePeer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

namespace
{

// A signal handler may portably write little more than a volatile sig_atomic_t, so it only raises
// this flag and main does the shutdown.
volatile std::sig_atomic_t g_stop = 0;

void Stop(int)
{
    g_stop = 1;
}

constexpr std::string_view kUsage =
    "usage: dm-game-peer [--port N] [--gate-port N] [--host IPV4] [--store FILE] [--fresh]\n"
    "                    [--tables DIR] [--seed FILE] [--faults FILE] [--key PEM] [--no-operator]\n"
    "  --port N       the route server's port (0, the default: a free one)\n"
    "  --store FILE   the player store (default: kept in memory only)\n"
    "  --fresh        start from an empty store\n"
    "  --faults FILE  a fault script (see tests/peers/game/README.md)\n"
    "  --key PEM      the RSA key the client packages (default: the build's development key)\n"
    "  --no-operator  refuse the operator console's orders\n";

// Accepts a whole decimal number from 0 to 65535 and leaves port untouched otherwise. "80x" fails
// because end stops at the x, a text without digits because end stays at its start. A number too
// big for long comes back as the largest long and fails the range test.
bool Port(const char* text, std::uint16_t& port)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535)
    {
        return false;
    }
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    dm::tests::peers::game::GamePeerOptions options;
#ifdef DM_GATEWAY_KEY_FILE
    // Set before the arguments are read, so --key replaces it. With neither, the key file stays
    // empty and the peer makes a key of its own.
    if (std::filesystem::exists(DM_GATEWAY_KEY_FILE))
    {
        options.keyFile = DM_GATEWAY_KEY_FILE;
    }
#endif
    std::string faultsFile;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Moves i onto the value, so a branch must call it once and only after testing hasValue.
        // An option left without its value falls through to the usage text and status 2.
        auto value = [&] { return argv[++i]; };
        if ((arg == "--port" || arg == "--gate-port") && hasValue)
        {
            if (!Port(value(), arg == "--port" ? options.routePort : options.gatePort))
            {
                std::cerr << "dm-game-peer: " << arg << " takes a port from 0 to 65535\n";
                return 2;
            }
        }
        else if (arg == "--host" && hasValue)
        {
            options.host = value();
        }
        else if (arg == "--store" && hasValue)
        {
            options.store = value();
        }
        else if (arg == "--tables" && hasValue)
        {
            options.tables = value();
        }
        else if (arg == "--seed" && hasValue)
        {
            options.seed = value();
        }
        else if (arg == "--faults" && hasValue)
        {
            faultsFile = value();
        }
        else if (arg == "--key" && hasValue)
        {
            options.keyFile = value();
        }
        else if (arg == "--fresh")
        {
            options.fresh = true;
        }
        else if (arg == "--no-operator")
        {
            options.operatorOrders = false;
        }
        else
        {
            std::cerr << kUsage;
            return arg == "--help" ? 0 : 2;
        }
    }
    try
    {
        // The peer accepts clients from here on, before the faults are loaded, because they live
        // inside it. The address is printed after the load, so a client started from that output
        // meets the full script. The peer gets a copy of options, which stays readable for the
        // printout.
        dm::tests::peers::game::GamePeer peer(options);
        if (!faultsFile.empty())
        {
            // A fault script is a few dozen rules: a few MB is far past any.
            constexpr std::size_t kMaxFaultsBytes = std::size_t{4} << 20;
            const dm::engine::text::FileRead text = dm::engine::text::ReadFile(faultsFile, kMaxFaultsBytes);
            std::string error;
            if (!text)
            {
                std::cerr << "dm-game-peer: " << text.error << '\n';
                return 1;
            }
            if (!peer.Faults().Load(text.bytes, error))
            {
                std::cerr << "dm-game-peer: " << dm::engine::text::Printable(faultsFile) << ": " << error
                          << '\n';
                return 1;
            }
        }
        std::printf("route %s:%u\ngate %s:%u\nstore %s\npublic %s\n", peer.Host().c_str(), peer.RoutePort(),
                    peer.Host().c_str(), peer.GatePort(), options.store.c_str(),
                    peer.ClientPublicKey().c_str());
        // Into a pipe stdout is buffered, and a program waiting for the address would not see it
        // while the peer runs.
        std::fflush(stdout);
        std::signal(SIGINT, Stop);
        std::signal(SIGTERM, Stop);
        // Leaving this loop ends the scope of peer, whose destructor joins its threads before main
        // returns 0.
        while (g_stop == 0)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << "dm-game-peer: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

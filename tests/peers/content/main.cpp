// dm-content-peer DIR [--port N] [--fault MODE] [--fault-path SUFFIX] [--fault-count N]
// Serves a content tree on 127.0.0.1 until it is stopped (Ctrl-C, SIGTERM), for trying the content update
// by hand, also in the background of a shell; the fault modes are the ones the tests use.
#include "tests/peers/content/ContentPeer.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

namespace
{

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int)
{
    stopRequested = 1;
}

int Usage(const std::string& why)
{
    std::cerr << "dm-content-peer: " << why << "\n"
              << "usage: dm-content-peer DIR [--port N] [--fault none|ignore-range|cut|404|slow|changed]"
                 " [--fault-path SUFFIX] [--fault-count N]\n";
    return 2;
}

bool ParseInt(const std::string& text, int low, int high, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high)
    {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir;
    int port = 0;
    int count = -1;
    std::string suffix;
    dm::tests::ContentFault fault = dm::tests::ContentFault::None;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h")
        {
            Usage("serves a content tree over HTTP on the loopback address");
            return 0;
        }
        if (arg == "--port" || arg == "--fault" || arg == "--fault-path" || arg == "--fault-count")
        {
            if (!hasValue)
            {
                return Usage(arg + " needs a value");
            }
            const std::string value = argv[++i];
            if (arg == "--port" && !ParseInt(value, 1, 65535, port))
            {
                return Usage("--port takes 1 to 65535");
            }
            if (arg == "--fault" && !dm::tests::ContentPeer::ParseFault(value, fault))
            {
                return Usage("unknown fault \"" + value + "\"");
            }
            if (arg == "--fault-count" && !ParseInt(value, -1, 1000000, count))
            {
                return Usage("--fault-count takes -1 or more");
            }
            if (arg == "--fault-path")
            {
                suffix = value;
            }
            continue;
        }
        if (arg.starts_with("-") || !dir.empty())
        {
            return Usage("unexpected argument \"" + arg + "\"");
        }
        dir = arg;
    }
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec))
    {
        return Usage(dir.empty() ? "no content folder given" : "\"" + dir + "\" is not a folder");
    }
    dm::tests::ContentPeer peer(dir);
    peer.SetFault(fault, suffix, count);
    if (!peer.Start(port))
    {
        std::cerr << "dm-content-peer: cannot listen on 127.0.0.1" << (port ? ":" + std::to_string(port) : "")
                  << "\n";
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);
    std::cout << peer.Url("/") << std::endl;
    std::cerr << "dm-content-peer: serving " << dir << " until stopped (Ctrl-C, or kill " << ::getpid()
              << ")\n";
    // Standard input is not read: a job in the background of a shell would be stopped for reading it,
    // and one started with it closed would end at once.
    while (!stopRequested)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    peer.Stop();
    return 0;
}

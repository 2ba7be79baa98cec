#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dm::tests::peers::game
{

/// `dm-game-peer` in a process of its own, for tests that kill it: started with the given arguments,
/// it is ready once it has printed its addresses and key. The destructor kills what is still running.
class PeerProcess
{
public:
    /// Throws std::runtime_error when the peer does not start or prints no address within 10 s.
    PeerProcess(const std::filesystem::path& binary, const std::vector<std::string>& arguments);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    std::int32_t RoutePort() const { return routePort_; }
    const std::string& PublicKey() const { return publicKey_; }

    /// SIGKILL, then waits: the exit status as `wait` reports it.
    int Kill();
    /// Waits up to `timeoutMs` for the process to end by itself; its exit code, or -1 when it did not
    /// end (or ended by a signal).
    int WaitForExit(int timeoutMs);

private:
    int pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
    std::int32_t routePort_ = 0;
    std::string publicKey_;
};

}  // namespace dm::tests::peers::game

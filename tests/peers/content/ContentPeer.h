#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib
{
class Server;
}

namespace dm::tests
{

/// What the content server does wrong, on purpose.
enum class ContentFault : std::uint8_t
{
    None,
    IgnoreRange,  ///< answers 200 with the whole file to a Range request
    CutMidway,    ///< closes the connection after half of the body
    NotFound,     ///< 404
    SlowBody,     ///< sends a first piece, then nothing until the server stops
    ChangedFile,  ///< serves the file with its last byte changed (bytes behind the manifest's back)
};

/// One request the server saw.
struct ContentHit
{
    std::string path;   ///< without the query
    std::string range;  ///< the Range header, empty when none
    int status = 0;
};

/// A loopback HTTP server (cpp-httplib) serving the files of a folder, honouring "Range: bytes=N-"
/// with 206, with fault modes for the update tests. Bodies are sent in chunks of its own so it, not
/// the library, decides what a range answer holds.
class ContentPeer
{
public:
    explicit ContentPeer(std::filesystem::path root);
    ~ContentPeer();
    ContentPeer(const ContentPeer&) = delete;
    ContentPeer& operator=(const ContentPeer&) = delete;

    /// Listens on 127.0.0.1 (an ephemeral port unless `port` is given); false when it cannot bind.
    bool Start(int port = 0);
    void Stop();
    /// "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path = "") const;
    int Port() const { return port_; }

    /// Applies `fault` to requests whose path ends with `pathSuffix` (empty: all), for the next `count`
    /// of them (-1: every one).
    void SetFault(ContentFault fault, std::string pathSuffix = {}, int count = -1);
    std::vector<ContentHit> Hits() const;
    void ClearHits();

    /// "none", "ignore-range", "cut", "404", "slow", "changed"; false for another name.
    static bool ParseFault(const std::string& name, ContentFault& fault);

private:
    struct State;
    std::filesystem::path root_;
    std::unique_ptr<httplib::Server> server_;
    std::shared_ptr<State> state_;
    std::unique_ptr<std::thread> thread_;
    int port_ = 0;
};

}  // namespace dm::tests

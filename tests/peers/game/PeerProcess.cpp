/*
 * Runs a peer program as a child process, reads its route port and public key from what it prints
 * on standard output, and later kills it or waits for it to end. The constructor returns only once
 * both values are known; otherwise it kills the child and throws. Both ways of ending share
 * `ended_` and `status_`, so the child is reaped once and its status stays readable.
 */
#include "tests/peers/game/PeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace dm::tests::peers::game
{

PeerProcess::PeerProcess(const std::filesystem::path& binary, const std::vector<std::string>& arguments)
{
    int out[2];
    // Close-on-exec drops both pipe ends in the new program; the copy `dup2` makes on standard
    // output lacks the flag and survives.
    if (::pipe2(out, O_CLOEXEC) != 0)
    {
        throw std::runtime_error("no pipe for the peer");
    }
    std::vector<std::string> words{binary.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into `words`, which must not change before `execv`.
    std::vector<char*> argv;
    for (auto& word : words)
    {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0)
    {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0)
    {
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (publicKey_.empty() && std::chrono::steady_clock::now() < end)
    {
        pollfd waiting{out[0], POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0)
        {
            continue;
        }
        char chunk[4096];
        const long count = ::read(out[0], chunk, sizeof chunk);
        if (count <= 0)
        {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(count));
        // Scans all the text again after each read, so a line split between two reads is taken
        // once its newline arrives.
        for (std::size_t start = 0, stop; (stop = text.find('\n', start)) != std::string::npos;
             start = stop + 1)
        {
            const std::string line = text.substr(start, stop - start);
            if (line.starts_with("route "))
            {
                routePort_ = std::stoi(line.substr(line.rfind(':') + 1));
            }
            else if (line.starts_with("public "))
            {
                // Ends the outer loop, so the route line must come before this one or in the same
                // read.
                publicKey_ = line.substr(7);
            }
        }
    }
    ::close(out[0]);
    if (publicKey_.empty() || routePort_ == 0)
    {
        Kill();
        throw std::runtime_error("the peer did not start: " + text);
    }
}

PeerProcess::~PeerProcess()
{
    if (!ended_)
    {
        Kill();
    }
}

int PeerProcess::Kill()
{
    if (!ended_)
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        ended_ = true;
    }
    return status_;
}

int PeerProcess::WaitForExit(int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ended_ && std::chrono::steady_clock::now() < end)
    {
        if (::waitpid(pid_, &status_, WNOHANG) == pid_)
        {
            ended_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Death by signal gives -1, a failed `execv` 127.
    return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

}  // namespace dm::tests::peers::game

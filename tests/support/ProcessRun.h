#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace dm::tests
{

/// What a program run as a process of its own gave.
struct ProcessOutcome
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs `program` with the arguments as a process of its own, its output kept in files of `scratch`
/// (numbered, so each run keeps its own). A signal ends it as 128 + the signal.
inline ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& args,
                                 const std::filesystem::path& scratch)
{
    static int run = 0;
    const auto out = scratch / ("out" + std::to_string(run));
    const auto err = scratch / ("err" + std::to_string(run++));
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
    {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ProcessOutcome o;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto slurp = [](const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    o.out = slurp(out);
    o.err = slurp(err);
    return o;
}

}  // namespace dm::tests

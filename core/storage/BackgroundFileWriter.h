#pragma once

#include "core/storage/AtomicFile.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dm::core
{

/// Writes files off the main thread, one at a time in the order they were asked for, so two writes
/// of one path can never interleave and the later one always wins. Each write is atomic (AtomicFile).
/// Completions are handed to the main thread through the poster; a failed write without a completion
/// callback is raised there as an error (std::runtime_error naming the path), where the engine's log
/// records it.
class BackgroundFileWriter
{
public:
    using Poster = std::function<void(std::function<void()>)>;
    using Completion = std::function<void(const AtomicFile::Result&)>;

    /// `toMainThread` posts a callback to the main thread (the main-thread work queue); when empty,
    /// completions run on the writer thread and failures without a completion go to stderr.
    explicit BackgroundFileWriter(Poster toMainThread = {});
    /// Finishes every queued write before it returns, so nothing asked for is lost at shutdown.
    ~BackgroundFileWriter();

    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    /// Any thread. The bytes are taken now; the write happens later.
    void Write(std::filesystem::path path, std::vector<std::uint8_t> bytes,
               AtomicFile::Mode mode = AtomicFile::Mode::Replace, Completion done = {});
    /// Any thread but the writer's: returns once every write asked for before the call has finished.
    void Flush();
    void SetPoster(Poster toMainThread);

    /// The process-wide writer the Util file helpers use.
    static BackgroundFileWriter& Shared();
    /// Waits for the shared writer's queue when it was made and this is not its own thread: a read of
    /// a file written in the background, or an exit that skips the static destructors, goes after it.
    static void FlushShared();

private:
    struct Job
    {
        std::filesystem::path path;
        std::vector<std::uint8_t> bytes;
        AtomicFile::Mode mode;
        Completion done;
    };

    void Run();
    bool OnWriterThread() const { return std::this_thread::get_id() == worker_.get_id(); }
    void Hand(Job& job, const AtomicFile::Result& result);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;   // guarded by mutex_
    bool busy_ = false;      // guarded by mutex_
    bool stopping_ = false;  // guarded by mutex_
    Poster poster_;          // guarded by mutex_
    std::thread worker_;
};

}  // namespace dm::core

#include "core/storage/BackgroundFileWriter.h"

#include <atomic>
#include <iostream>
#include <stdexcept>

namespace dm::core
{

namespace
{
// Set while the shared writer lives, so a flush never starts its thread only to find nothing queued, nor
// reaches it after the exit has ended it.
std::atomic<BackgroundFileWriter*> sharedWriter{nullptr};
}  // namespace

BackgroundFileWriter::BackgroundFileWriter(Poster toMainThread)
    : poster_(std::move(toMainThread)), worker_([this] { Run(); })
{
}

BackgroundFileWriter::~BackgroundFileWriter()
{
    BackgroundFileWriter* self = this;
    sharedWriter.compare_exchange_strong(self, nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void BackgroundFileWriter::Write(std::filesystem::path path, std::vector<std::uint8_t> bytes,
                                 AtomicFile::Mode mode, Completion done)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{std::move(path), std::move(bytes), mode, std::move(done)});
    }
    wake_.notify_one();
}

void BackgroundFileWriter::Flush()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void BackgroundFileWriter::SetPoster(Poster toMainThread)
{
    std::lock_guard lock(mutex_);
    poster_ = std::move(toMainThread);
}

BackgroundFileWriter& BackgroundFileWriter::Shared()
{
    static BackgroundFileWriter writer;
    sharedWriter.store(&writer, std::memory_order_release);
    return writer;
}

void BackgroundFileWriter::FlushShared()
{
    BackgroundFileWriter* writer = sharedWriter.load(std::memory_order_acquire);
    if (writer != nullptr && !writer->OnWriterThread())
    {
        writer->Flush();
    }
}

void BackgroundFileWriter::Run()
{
    std::unique_lock lock(mutex_);
    for (;;)
    {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty())
        {
            return;  // stopping, and everything asked for is written
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        const auto result = AtomicFile::Write(job.path, job.bytes, job.mode);
        Hand(job, result);
        lock.lock();
        busy_ = false;
        if (jobs_.empty())
        {
            idle_.notify_all();
        }
    }
}

void BackgroundFileWriter::Hand(Job& job, const AtomicFile::Result& result)
{
    Poster poster;
    {
        std::lock_guard lock(mutex_);
        poster = poster_;
    }
    std::function<void()> completion;
    if (job.done)
    {
        completion = [done = std::move(job.done), result] { done(result); };
    }
    else if (!result.ok)
    {
        if (!poster)
        {
            std::cerr << "background write failed: " << result.error << '\n';
            return;
        }
        completion = [error = result.error]
        { throw std::runtime_error("background write failed: " + error); };
    }
    if (!completion)
    {
        return;
    }
    if (poster)
    {
        poster(std::move(completion));
    }
    else
    {
        completion();
    }
}

}  // namespace dm::core

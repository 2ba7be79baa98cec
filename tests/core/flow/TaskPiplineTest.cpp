/*
 * Runs pipelines of hand-completed and immediate tasks and compares the exact order of starts,
 * completions and destroys. The tasks and the pipeline's completion action write into one vector
 * owned by the test, so a single comparison covers the whole sequence. The nesting is what
 * matters: completing a task starts the next one before the completed one is destroyed.
 */
#include "core/flow/TaskPipline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Quillmere::Core::AbTask;
using Quillmere::Core::Action;
using Quillmere::Core::TaskPipline;

// Logs its start and destruction; completes at once or when told to.
class LoggedTask : public AbTask
{
public:
    LoggedTask(std::string name, std::vector<std::string>* log, bool immediate)
        : name_(std::move(name)), log_(log), immediate_(immediate)
    {
    }
    void DoTask(TaskPipline& pipline) override
    {
        // The base call has to come before CompleteTask: a task whose DoTask never ran completes
        // to nothing, as the lone-task test shows.
        AbTask::DoTask(pipline);
        log_->push_back(name_ + " start");
        if (immediate_)
        {
            CompleteTask();
        }
    }
    void Destroy() override
    {
        log_->push_back(name_ + " destroy");
        AbTask::Destroy();
    }
    void Finish() { CompleteTask(); }

private:
    std::string name_;
    // Not owned. Destroy writes through it too, so the tests declare the vector before the tasks
    // and it outlives them.
    std::vector<std::string>* log_;
    bool immediate_;
};

TEST(TaskPipline, AnEmptyPipelineCompletesOnceAndIsDestroyed)
{
    int completed = 0;
    TaskPipline pipline(Action::From(&completed, [&completed] { ++completed; }));
    pipline.DoPipline();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(pipline.IsDestroyed());
}

TEST(TaskPipline, RunsTasksInOrderAndStartsTheNextInsideTheCompletion)
{
    std::vector<std::string> log;
    auto pipline = std::make_unique<TaskPipline>(Action::From(&log, [&log] { log.push_back("done"); }));
    auto a = std::make_shared<LoggedTask>("A", &log, false);
    auto b = std::make_shared<LoggedTask>("B", &log, false);
    auto c = std::make_shared<LoggedTask>("C", &log, true);
    pipline->AddTask(a);
    pipline->AddTask(b);
    pipline->AddTask(a);  // already listed: runs once
    pipline->AddTask(c);
    EXPECT_EQ(pipline->TaskCount(), 3u);

    pipline->DoPipline();
    a->Finish();
    a->Finish();  // a second completion advances nothing
    b->Finish();
    // a->Finish() starts B from inside A's completion, and only then is A destroyed. b->Finish()
    // starts C, which completes at once, so "done" is logged while B's completion is still
    // running; C and then B are destroyed as the calls return.
    EXPECT_EQ(log, (std::vector<std::string>{"A start", "B start", "A destroy", "C start", "done",
                                             "C destroy", "B destroy"}));
}

TEST(TaskPipline, ImmediateTasksCompleteTheWholePipelineInOneCallAndTheOwnerMayDropItThen)
{
    std::vector<std::string> log;
    // Made first and assigned afterwards, because the completion captures this pointer variable
    // and must find the running pipeline in it.
    auto* pipline = new TaskPipline();
    // The completion deletes the pipeline: nothing may touch it afterwards (asan checks this).
    *pipline = TaskPipline(Action::From(&log,
                                        [&log, &pipline]
                                        {
                                            log.push_back("done");
                                            delete pipline;
                                            pipline = nullptr;
                                        }));
    for (const char* name : {"A", "B", "C"})
    {
        pipline->AddTask(std::make_shared<LoggedTask>(name, &log, true));
    }
    pipline->DoPipline();
    EXPECT_EQ(pipline, nullptr);
    // Each task completes inside its own start, so the three calls nest and the destroys unwind
    // from C back to A. They come after "done", when the pipeline is already deleted, so
    // destroying a task must not depend on the pipeline.
    EXPECT_EQ(log, (std::vector<std::string>{"A start", "B start", "C start", "done", "C destroy",
                                             "B destroy", "A destroy"}));
}

TEST(TaskPipline, ATaskWithoutAPipelineCompletesToNothing)
{
    std::vector<std::string> log;
    auto lone = std::make_shared<LoggedTask>("lone", &log, false);
    lone->Finish();
    EXPECT_TRUE(log.empty());
}

}  // namespace

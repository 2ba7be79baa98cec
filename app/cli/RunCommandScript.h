#pragma once

#include "core/events/EventData.h"
#include "core/events/EventsManager.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dm::app
{

class ClientHost;

/// One step of a `drakmoor run --script` file.
struct RunScriptStep
{
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

/// The steps of a script, one a line ("#" starts a comment):
///
///     press WINDOW PATH            press the button at PATH below the window's root
///     tap WINDOW PATH              click the middle of the element at PATH, whatever lies over it (a
///                                  guide step's mask lets such a click through to its target)
///     drag WINDOW PATH DX DY       press the middle of the element at PATH, move DX, DY screen pixels
///                                  in a few steps and let go there
///     type WINDOW PATH TEXT...     put TEXT into the label or input field at PATH
///     open WINDOW [window|dialog|top LAYER]
///     back                         the back key
///     publish EVENT [INT]          a lobby event, with an integer when given
///     wait-window WINDOW [SECONDS] until the window has appeared (10 s unless told)
///     wait-event EVENT [SECONDS]   until the event is published (10 s unless told), counting from the
///                                  previous wait-event's start (the script's for the first); each
///                                  publish meets one wait
///     wait SECONDS                 let time pass
///     expect WINDOW PATH TEXT...   until the label at PATH shows TEXT (10 s); in TEXT, "{KEY}" or
///                                  "{KEY|A|B}" is the term KEY in the run's language, its placeholders
///                                  {0}, {1} (or {[0]}, {[1]}) filled by A, B, so one script serves
///                                  every language
///     picture NAME                 a picture of the screen now (with --png)
///
/// A name in a PATH may end in "[N]": the N-th (from 0) of the children of that name, for the rows and
/// tabs a window makes from one template. Times are of the client's clock. None (with `error` naming the
/// line) for a script that is not of this form.
std::optional<std::vector<RunScriptStep>> ParseRunScript(std::string_view text, std::string& error);

/// The step by which the script's `wait` steps alone add up past `seconds` (`total` their sum by then),
/// or null: such a script cannot end within that time, whatever the client does.
const RunScriptStep* WaitsPast(const std::vector<RunScriptStep>& steps, double seconds, double& total);

/// An `expect` step's TEXT as the run's language shows it: each "{KEY}" or "{KEY|A|B...}" (KEY starting
/// with a letter) replaced by the term's translation with its placeholders filled by A, B, ...; all
/// else kept as written.
std::string ExpectedText(std::string_view written);

/// Drives a client through its script, one step at a time, a call per frame. Main thread.
class RunScript
{
public:
    RunScript(std::vector<RunScriptStep> steps, ClientHost& host, std::ostream& out);
    ~RunScript();
    RunScript(const RunScript&) = delete;
    RunScript& operator=(const RunScript&) = delete;

    /// Works on the current step; call once a frame.
    void Step();
    bool Done() const { return next_ >= steps_.size() || failed_; }
    bool Failed() const { return failed_; }
    /// Takes the `picture` steps' pictures; unset, those steps do nothing.
    std::function<void(const std::string& name)> picture;
    const std::string& Error() const { return error_; }

private:
    void Begin(const RunScriptStep& step);
    bool Finished(const RunScriptStep& step);
    void Fail(const RunScriptStep& step, const std::string& why);
    bool TimedOut() const;
    void Heard(Quillmere::Core::EventData& event);
    void Shown(Quillmere::Core::EventData& event);
    void Listen(const std::string& event);
    /// Takes one publish of the event heard since `heardFrom_`; false when there is none.
    bool Consume(const std::string& event);

    std::vector<RunScriptStep> steps_;
    ClientHost& host_;
    std::ostream& out_;
    std::size_t next_ = 0;
    bool begun_ = false;
    double deadline_ = 0.0;
    std::chrono::steady_clock::time_point realDeadline_{};
    bool failed_ = false;
    std::string error_;
    std::set<std::string> listening_;
    /// Each publish of an event waited on, with the step that ran when it came; a wait-event meets one.
    std::multimap<std::string, std::size_t> heard_;
    std::size_t heardFrom_ = 0;
    std::set<std::string> appeared_;  // windows that have finished opening and are not hidden since
};

}  // namespace dm::app

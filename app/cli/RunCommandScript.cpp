/*
 * Turns script text into a list of checked steps and plays them against a running client, one
 * frame at a time. Parsing settles the form of each line up front, so the playing half indexes and
 * converts a step's values without checking them again. While playing, Step starts a step by
 * setting its deadlines and then polls it each frame until it finishes or fails. Event handlers
 * run alongside and record published events and window changes, which the waiting steps look up
 * later. Both halves lean on the same verb names: one needs its entry in the table and its branch
 * in Finished.
 */
#include "app/cli/RunCommandScript.h"

#include "engine/scene/GameObject.h"
#include "engine/text/Printable.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "ui/text/UiTerms.h"
#include "ui/windows/ScriptedUiDriver.h"
#include "ui/windows/WindowManager.h"

#include "app/shell/ClientHost.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <map>
#include <sstream>

namespace dm::app
{

namespace
{

// Applies to wait-window, wait-event and expect. The first two may give their own time as a second
// value; expect has no place for one, so there it is fixed.
constexpr double kDefaultWait = 10.0;
/// How long a press may wait for its button to take input (an opening window locks it briefly).
constexpr double kPressWait = 3.0;

// Inclusive bounds on the number of words after the verb. They are checked before any value is
// looked at, which is what lets later code read args[1] or args[3] directly.
struct Verb
{
    std::size_t least;
    std::size_t most;  ///< SIZE_MAX: the rest of the line
};

// A verb listed here without a branch of its own in Finished would fall through to the end of that
// method and be treated as a wait for an event. The least of 3 for type and expect stands for
// window, path and at least one word of text.
const std::map<std::string, Verb, std::less<>> kVerbs{
    {"press", {2, 2}},         {"type", {3, SIZE_MAX}}, {"open", {1, 3}},       {"back", {0, 0}},
    {"publish", {1, 2}},       {"wait-window", {1, 2}}, {"wait-event", {1, 2}}, {"wait", {1, 1}},
    {"expect", {3, SIZE_MAX}}, {"tap", {2, 2}},         {"picture", {1, 1}},    {"focus", {1, 1}},
    {"drag", {4, 4}},
};

/// A drag's reach in screen pixels either way: past the largest screen it only clamps at its edge.
constexpr int kMostDrag = 8192;
/// A drag is reported as this many moves, as a finger's would be over a few frames.
constexpr int kDragMoves = 8;

/// The longest a step waits: a run is bounded by --max-seconds anyway, and a clock conversion of a
/// longer one would overflow.
constexpr double kMostSeconds = 3600.0;
/// A top dialog's layer is an offset above the top layer's base order, as the windows give it.
constexpr int kMostLayer = 10000;

// A decimal number of seconds from 0 to kMostSeconds: "inf", "nan" and "1e300" are none.
bool Number(std::string_view text, double& value)
{
    // The whole text must be used up: "1e300" stops at the "e" in fixed format and is refused for
    // what is left over. "inf" does parse and fails the upper bound. The range test is negated as
    // a whole because each comparison with NaN is false, so "nan" is refused too. On failure
    // `value` keeps what the caller put there.
    double read = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), read, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !(read >= 0.0 && read <= kMostSeconds))
    {
        return false;
    }
    value = read;
    return true;
}

// Empty text, trailing characters and numbers beyond int all give false. Unlike Number, this may
// change `value` even then: "12x" stores 12 before the leftover "x" is noticed, so use the value
// only after a true result.
bool Integer(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Words the bounds for an error message: {2, 2} gives "2", {1, 3} gives "1 to 3" and {3, SIZE_MAX}
// gives "3 or more".
std::string Values(const Verb& verb)
{
    if (verb.most == verb.least)
    {
        return std::to_string(verb.least);
    }
    return std::to_string(verb.least) +
           (verb.most == SIZE_MAX ? " or more" : " to " + std::to_string(verb.most));
}

}  // namespace

// Copies text up to each term and replaces the term. In "Won {KEY|5}" the brace opens at 4 and
// closes at 10, the inner text splits into "KEY" and "5", and {0} in the translation of KEY
// becomes "5".
std::string ExpectedText(std::string_view written)
{
    std::string out;
    std::size_t i = 0;
    while (i < written.size())
    {
        const std::size_t open = written.find('{', i);
        const std::size_t close = open == std::string_view::npos ? open : written.find('}', open);
        // Unclosed braces, "{}" and groups that start with anything but a letter, such as "{0}",
        // stay literal. The cast matters because isalpha is undefined for negative char values,
        // which bytes of UTF-8 text can be.
        if (close == std::string_view::npos || open + 1 >= close ||
            std::isalpha(static_cast<unsigned char>(written[open + 1])) == 0)
        {
            // Only the brace itself is passed over, not the group, so a term right after it is
            // still found: "{{KEY}" keeps the first brace and translates the rest. At least one
            // character is consumed here, so the loop always moves on.
            const std::size_t upto = open == std::string_view::npos ? written.size() : open + 1;
            out.append(written.substr(i, upto - i));
            i = upto;
            continue;
        }
        out.append(written.substr(i, open - i));
        std::vector<std::string_view> parts;
        const std::string_view inner = written.substr(open + 1, close - open - 1);
        // Splits at each bar and yields at least one part, the key. Empty parts are kept, so
        // "KEY|" fills {0} with empty text rather than leaving it without a value.
        for (std::size_t from = 0;;)
        {
            const std::size_t bar = inner.find('|', from);
            parts.push_back(
                inner.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
            if (bar == std::string_view::npos)
            {
                break;
            }
            from = bar + 1;
        }
        out += Quillmere::UI::UiTerms::FillPlaceholders(
            Quillmere::UI::UiTerms::Translate(parts.front()),
            [&parts](std::string_view name) -> std::optional<std::string>
            {
                std::size_t index = 0;
                const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
                // parts[0] is the key, so placeholder N takes parts[N + 1]. With "KEY|5" there are
                // two parts: index 0 gives "5", and index 1 has no value to offer.
                if (error != std::errc() || end != name.data() + name.size() || index + 1 >= parts.size())
                {
                    return std::nullopt;
                }
                return std::string(parts[index + 1]);
            });
        i = close + 1;
    }
    return out;
}

// Stops at the first bad line and returns nothing of the script, so a mistake near the end shows
// before any step has run. Text with no steps in it is valid and gives an empty list, which a
// RunScript regards as done at once.
std::optional<std::vector<RunScriptStep>> ParseRunScript(std::string_view text, std::string& error)
{
    std::vector<RunScriptStep> steps;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the script.
        ++number;
        // The cut is made at the first "#" wherever it stands, quotes included, so neither a path
        // nor a TEXT can contain one.
        if (const auto hash = line.find('#'); hash != std::string::npos)
        {
            line.erase(hash);
        }
        std::istringstream words(line);
        RunScriptStep step{number, {}, {}};
        if (!(words >> step.verb))
        {
            continue;
        }
        // Splitting is on white space alone and quotes do not group words. Runs of spaces inside a
        // TEXT are therefore lost, and type and expect join its words again with single spaces.
        for (std::string word; words >> word;)
        {
            step.args.push_back(word);
        }
        const auto verb = kVerbs.find(step.verb);
        auto refuse = [&](const std::string& why)
        {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (verb == kVerbs.end())
        {
            return refuse("unknown step \"" + engine::text::Printable(step.verb) + "\"");
        }
        // Must come before the checks below, which index the values by position.
        if (step.args.size() < verb->second.least || step.args.size() > verb->second.most)
        {
            return refuse(step.verb + " takes " + Values(verb->second) +
                          (verb->second.most == 1 && verb->second.least == 1 ? " value" : " values"));
        }
        double seconds = 0.0;
        int integer = 0;
        // The time is the first value of wait but the second of wait-window and wait-event, after
        // the name, where it may be left out. The parsed number is dropped here; Begin reads it
        // again from the text.
        const bool timed = step.verb == "wait" || step.verb.starts_with("wait-");
        const std::size_t timeAt = step.verb == "wait" ? 0 : 1;
        if (timed && step.args.size() > timeAt && !Number(step.args[timeAt], seconds))
        {
            return refuse("\"" + engine::text::Printable(step.args[timeAt]) +
                          "\" is not a number of seconds from 0 to " +
                          std::to_string(static_cast<int>(kMostSeconds)));
        }
        if (step.verb == "publish" && step.args.size() == 2 && !Integer(step.args[1], integer))
        {
            return refuse("\"" + engine::text::Printable(step.args[1]) + "\" is not a whole number");
        }
        if (step.verb == "drag")
        {
            for (std::size_t i = 2; i < 4; ++i)
            {
                if (!Integer(step.args[i], integer) || integer < -kMostDrag || integer > kMostDrag)
                {
                    return refuse("drag takes DX and DY as whole numbers of pixels from -" +
                                  std::to_string(kMostDrag) + " to " + std::to_string(kMostDrag) +
                                  ", not \"" + engine::text::Printable(step.args[i]) + "\"");
                }
            }
        }
        const bool pathed = step.verb == "press" || step.verb == "tap" || step.verb == "drag" ||
                            step.verb == "expect" || step.verb == "type";
        // A quoted name with a space in it has been split by now. In `expect Shop "Buy now" Hi`
        // the path is just `"Buy`, with one quote, and `now"` would otherwise be taken as the
        // start of the TEXT.
        if (pathed && std::count(step.args[1].begin(), step.args[1].end(), '"') % 2 != 0)
        {
            return refuse("the path " + engine::text::Printable(step.args[1]) + " leaves a quote open");
        }
        if (step.verb == "focus" && step.args[0] != "on" && step.args[0] != "off")
        {
            return refuse("focus takes on or off, not \"" + engine::text::Printable(step.args[0]) + "\"");
        }
        if (step.verb == "open" && step.args.size() > 1)
        {
            const std::string& layer = step.args[1];
            const bool top = layer == "top";
            // The last comparison ties the third value to "top": "open Shop top" lacks its layer
            // and "open Shop dialog 5" has one too many, and both are refused.
            if ((layer != "window" && layer != "dialog" && !top) || (top != (step.args.size() == 3)))
            {
                return refuse("open takes window, dialog or top LAYER after the window's name");
            }
            if (top && (!Integer(step.args[2], integer) || integer < 0 || integer > kMostLayer))
            {
                return refuse("open ... top takes a LAYER from 0 to " + std::to_string(kMostLayer) +
                              ", not \"" + engine::text::Printable(step.args[2]) + "\"");
            }
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// Subscribes handlers bound to this object's address and keeps references to `host` and `out`, so
// both must outlive the script.
RunScript::RunScript(std::vector<RunScriptStep> steps, ClientHost& host, std::ostream& out)
    : steps_(std::move(steps)), host_(host), out_(out)
{
    for (const char* event : {"ShowWindowComplete", "HideWindowComplete"})
    {
        Quillmere::Core::EventsManager::Subscrib(
            event, Quillmere::Core::EventsManager::EventHandler::Bind<&RunScript::Shown>(this));
    }
    // A window open before the script began has appeared already.
    for (const auto& entry : host_.Driver().Stack())
    {
        if (entry.active)
        {
            appeared_.insert(entry.name);
        }
    }
    // Events are heard from the start: a burst of answers handled in one frame can publish the one a
    // step waits for while an earlier step still runs.
    for (const RunScriptStep& step : steps_)
    {
        if (step.verb == "wait-event")
        {
            Listen(step.args[0]);
        }
    }
}

// Undoes each subscription made by the constructor and Listen; one left behind would call into a
// destroyed object.
RunScript::~RunScript()
{
    for (const char* event : {"ShowWindowComplete", "HideWindowComplete"})
    {
        Quillmere::Core::EventsManager::UnSubscrib(
            event, Quillmere::Core::EventsManager::EventHandler::Bind<&RunScript::Shown>(this));
    }
    for (const std::string& event : listening_)
    {
        Quillmere::Core::EventsManager::UnSubscrib(
            event, Quillmere::Core::EventsManager::EventHandler::Bind<&RunScript::Heard>(this));
    }
}

// Several wait-event steps may name the same event; the set lets just the first of them subscribe,
// and tells the destructor what to undo.
void RunScript::Listen(const std::string& event)
{
    if (listening_.insert(event).second)
    {
        Quillmere::Core::EventsManager::Subscrib(
            event, Quillmere::Core::EventsManager::EventHandler::Bind<&RunScript::Heard>(this));
    }
}

// Stores the index of the step current at the time of the publish. Nothing is matched here;
// Consume decides later whether that index is recent enough.
void RunScript::Heard(Quillmere::Core::EventData& event)
{
    heard_.emplace(event.type, next_);
}

// Equal keys keep their order of arrival, so the oldest publish that still counts is taken, and
// erasing it keeps a second wait from being met by it. Entries older than heardFrom_ stay but can
// no longer match, since that bound does not go back.
bool RunScript::Consume(const std::string& event)
{
    auto [first, last] = heard_.equal_range(event);
    for (auto it = first; it != last; ++it)
    {
        if (it->second >= heardFrom_)
        {
            heard_.erase(it);
            return true;
        }
    }
    return false;
}

void RunScript::Shown(Quillmere::Core::EventData& event)
{
    // The pointer form of any_cast gives null instead of throwing when the event carries some
    // other type, and such events are ignored.
    const auto* window = std::any_cast<Quillmere::UI::BaseWindowPtr>(&event.data);
    if (window == nullptr || *window == nullptr)
    {
        return;
    }
    if (event.type == "ShowWindowComplete")
    {
        appeared_.insert((*window)->name);
    }
    else
    {
        appeared_.erase((*window)->name);
    }
}

// Setting failed_ makes Done() true, which ends the script at the next check. The caller must
// still return false from Finished, or Step would move on to the following step.
void RunScript::Fail(const RunScriptStep& step, const std::string& why)
{
    failed_ = true;
    error_ = "line " + std::to_string(step.line) + " (" + step.verb + "): " + why;
}

// Fixes the step's deadline on the client's clock and on the real one. The results of Number go
// unchecked because parsing has accepted the same text already.
void RunScript::Begin(const RunScriptStep& step)
{
    begun_ = true;
    double seconds = kDefaultWait;
    if (step.verb == "wait")
    {
        Number(step.args[0], seconds);
    }
    else if (step.verb.starts_with("wait-") && step.args.size() > 1)
    {
        Number(step.args[1], seconds);
    }
    else if (step.verb == "press" || step.verb == "tap" || step.verb == "drag")
    {
        seconds = kPressWait;
    }
    deadline_ = host_.Now() + seconds;
    realDeadline_ =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
    if (step.verb == "wait-event")
    {
        // Counted from the previous wait-event's start (the script's for the first): what set this
        // event off may have run steps before.
        heardFrom_ = 0;
        // Walks back from the step before this one; testing before the decrement keeps the
        // unsigned index from wrapping when next_ is 0. With wait-events at steps 0, 2 and 3, step
        // 2 counts from 0 and so accepts an event heard during step 1, while step 3 counts from 2
        // and does not.
        for (std::size_t i = next_; i-- > 0;)
        {
            if (steps_[i].verb == "wait-event")
            {
                heardFrom_ = i;
                break;
            }
        }
    }
}

// True means the step is complete. False means either try again next frame or, after Fail, stop.
// As it is called repeatedly for one step, an action such as a tap must happen only on the pass
// that returns true.
bool RunScript::Finished(const RunScriptStep& step)
{
    using Quillmere::UI::ScriptedUiDriver;
    auto& driver = host_.Driver();
    const std::string& verb = step.verb;
    if (verb == "press")
    {
        // Tried again each frame until the button takes the press; on a timeout the error
        // describes the outcome of the last try.
        const auto pressed = driver.PressButton(step.args[0], step.args[1]);
        if (pressed == ScriptedUiDriver::Press::Pressed)
        {
            out_ << "pressed " << step.args[1] << " on " << step.args[0] << '\n';
            return true;
        }
        if (TimedOut())
        {
            Fail(step, std::string(ScriptedUiDriver::Describe(pressed)));
        }
        return false;
    }
    if (verb == "tap" || verb == "drag")
    {
        auto* node = driver.FindIn(step.args[0], step.args[1]);
        auto* rect =
            node != nullptr ? node->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
        // An element that is missing or inactive is looked for again next frame until the time is
        // up, since its window may still be building it.
        if (rect != nullptr && node->GetGameObject().ActiveInHierarchy())
        {
            const auto r = rect->WorldRect();
            const engine::render::Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            host_.Events().PointerDown(0, centre);
            if (verb == "drag")
            {
                int dx = 0;
                int dy = 0;
                Integer(step.args[2], dx);
                Integer(step.args[3], dy);
                // With DX 80 the moves land 10, 20 and so on up to 80 pixels from the centre. The
                // last share is exactly 1, so the release below happens where the last move ended.
                for (int i = 1; i <= kDragMoves; ++i)
                {
                    const float share = static_cast<float>(i) / kDragMoves;
                    host_.Events().PointerMove(0, {centre.x + static_cast<float>(dx) * share,
                                                   centre.y + static_cast<float>(dy) * share});
                }
                host_.Events().PointerUp(
                    0, {centre.x + static_cast<float>(dx), centre.y + static_cast<float>(dy)});
                out_ << "dragged " << step.args[1] << " on " << step.args[0] << " by " << dx << ", " << dy
                     << '\n';
                return true;
            }
            host_.Events().PointerUp(0, centre);
            out_ << "tapped " << step.args[1] << " on " << step.args[0] << '\n';
            return true;
        }
        if (TimedOut())
        {
            Fail(step, rect == nullptr ? "no element at " + step.args[1] + " in a shown " + step.args[0]
                                       : step.args[1] + " is not shown");
        }
        return false;
    }
    if (verb == "picture")
    {
        if (picture)
        {
            picture(step.args[0]);
        }
        return true;
    }
    if (verb == "type")
    {
        auto* node = driver.FindIn(step.args[0], step.args[1]);
        // Unlike tap and expect, type does not wait: a node that is absent now fails the script,
        // so a wait-window belongs before it if the window is still to open.
        if (node == nullptr)
        {
            Fail(step, "no node at " + step.args[1] + " in a shown " + step.args[0]);
            return false;
        }
        std::string text;
        for (std::size_t i = 2; i < step.args.size(); ++i)
        {
            text += (i > 2 ? " " : "") + step.args[i];
        }
        if (auto* field = node->GetGameObject().GetComponent<engine::ui::InputField>())
        {
            field->SetText(text);
        }
        if (auto* label = node->GetGameObject().GetComponent<engine::ui::Text>())
        {
            label->term.clear();
            label->text = text;
            label->SetVerticesDirty();
        }
        return true;
    }
    if (verb == "expect")
    {
        std::string text;
        for (std::size_t i = 2; i < step.args.size(); ++i)
        {
            text += (i > 2 ? " " : "") + step.args[i];
        }
        text = ExpectedText(text);
        // The comparison is exact, including case and spaces, and is repeated each frame until the
        // label matches or the time runs out.
        const auto shown = driver.ReadLabel(step.args[0], step.args[1]);
        if (shown && *shown == text)
        {
            out_ << "saw \"" << text << "\" at " << step.args[1] << " on " << step.args[0] << '\n';
            return true;
        }
        if (TimedOut())
        {
            Fail(step, "the label at " + step.args[1] + " shows " +
                           (shown ? "\"" + *shown + "\"" : std::string("nothing")) + ", not \"" + text +
                           "\"");
        }
        return false;
    }
    if (verb == "open")
    {
        using Quillmere::UI::WindowType;
        const std::string layer = step.args.size() > 1 ? step.args[1] : "dialog";
        const WindowType type = layer == "window" ? WindowType::Window
                                : layer == "top"  ? WindowType::TopDialog
                                                  : WindowType::Dialog;
        // Only a top dialog has a layer of its own; the other types pass -1.
        int offset = -1;
        if (layer == "top")
        {
            Integer(step.args[2], offset);
        }
        if (!driver.Open(step.args[0], type, false, offset))
        {
            Fail(step, step.args[0] + " does not open");
        }
        // After a failure this must be false, so that Step stays on the step that failed.
        return !failed_;
    }
    if (verb == "back")
    {
        driver.PressBack();
        return true;
    }
    if (verb == "focus")
    {
        // As the platform reports the app going to the background and coming back.
        host_.Shell().OnApplicationFocus(step.args[0] == "on");
        return true;
    }
    if (verb == "publish")
    {
        int value = 0;
        if (step.args.size() == 2)
        {
            Integer(step.args[1], value);
            Quillmere::Core::EventsManager::Publish(value, step.args[0]);
        }
        else
        {
            Quillmere::Core::EventsManager::Publish(step.args[0]);
        }
        return true;
    }
    if (verb == "wait")
    {
        // Only the client's clock counts here: a plain wait depends on no answer from outside, so
        // it can pass faster than real time.
        return host_.Now() >= deadline_;
    }
    // Being on show is not enough for a window: its ShowWindowComplete must have come too, so the
    // next step does not meet a window still opening. For an event, Consume uses up the publish,
    // so it must run just once per success.
    const bool met = verb == "wait-window"
                         ? driver.FindShown(step.args[0]) != nullptr && appeared_.contains(step.args[0])
                         : Consume(step.args[0]);
    if (met)
    {
        out_ << (verb == "wait-window" ? "window " : "event ") << step.args[0] << " at " << host_.Now()
             << " s\n";
        return true;
    }
    if (TimedOut())
    {
        Fail(step,
             step.args[0] + (verb == "wait-window" ? " was not shown" : " was not published") + " in time");
    }
    return false;
}

// A step that waits on the server fails only once its time has passed on both clocks: the virtual
// clock runs ahead of the real one, and a loaded machine answers late.
bool RunScript::TimedOut() const
{
    return host_.Now() >= deadline_ && std::chrono::steady_clock::now() >= realDeadline_;
}

void RunScript::Step()
{
    if (Done())
    {
        return;
    }
    // True only on the first call, as each later step is begun below as soon as the one before it
    // ends.
    if (!begun_)
    {
        Begin(steps_[next_]);
    }
    while (Finished(steps_[next_]))
    {
        const bool waited = steps_[next_].verb == "wait";
        // Saved before Begin overwrites deadline_ with the next step's own.
        const double ended = deadline_;
        ++next_;
        begun_ = false;
        if (Done())
        {
            return;
        }
        // The next step starts before another frame runs, so a wait-event after a press hears the
        // answer the very next frame brings.
        Begin(steps_[next_]);
        // Waits that take no time share a frame: a wait after a wait counts from when that one ended,
        // and all whose time has come by now end in this frame, not in a frame a line.
        if (!waited || steps_[next_].verb != "wait")
        {
            return;
        }
        // Begin has set the deadline to now plus the wait, so taking now away leaves the wait
        // alone. Two waits of 0.1 s begun at 5.0, with a frame at 5.13, end at 5.1 and 5.2, not
        // 5.23; the lateness of frames does not add up.
        deadline_ = ended + (deadline_ - host_.Now());
    }
}

// Only plain waits count, as the other waits may be met at once. The sum must exceed `seconds`:
// with a limit of 10, waits of 4 and 6 pass, and a further 1 is returned with `total` at 11. The
// result points into `steps` and is valid only while that vector is unchanged.
const RunScriptStep* WaitsPast(const std::vector<RunScriptStep>& steps, double seconds, double& total)
{
    total = 0.0;
    for (const RunScriptStep& step : steps)
    {
        double wait = 0.0;
        if (step.verb == "wait" && Number(step.args[0], wait))
        {
            total += wait;
            if (total > seconds)
            {
                return &step;
            }
        }
    }
    return nullptr;
}

}  // namespace dm::app

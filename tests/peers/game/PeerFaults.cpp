#include "tests/peers/game/PeerFaults.h"

#include "engine/text/Printable.h"
#include "engine/text/SafeJson.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

namespace dm::tests::peers::game
{

namespace
{

const std::map<std::string, FaultAction, std::less<>> kActions{
    {"drop", FaultAction::Drop},     {"delay", FaultAction::Delay}, {"close", FaultAction::Close},
    {"error", FaultAction::Error},   {"crash", FaultAction::Crash}, {"onward", FaultAction::Onward},
    {"garble", FaultAction::Garble}, {"wrong", FaultAction::Wrong}, {"trickle", FaultAction::Trickle},
};

using Json = nlohmann::ordered_json;

// A whole number of `key` within [least, most], or `fallback` when absent. Casting a number past its
// type's range is undefined, so such a number is refused here, named, as any other wrong one.
template <class T>
T Whole(const Json& entry, const char* key, T fallback, std::int64_t least, std::int64_t most)
{
    const auto it = entry.find(key);
    if (it == entry.end())
    {
        return fallback;
    }
    const bool fits =
        it->is_number_unsigned() ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(most) &&
                                       static_cast<std::int64_t>(it->get<std::uint64_t>()) >= least
        : it->is_number_integer() ? it->get<std::int64_t>() >= least && it->get<std::int64_t>() <= most
                                  : false;
    if (!fits)
    {
        throw std::invalid_argument(std::string(key) + " must be a whole number from " +
                                    std::to_string(least) + " to " + std::to_string(most));
    }
    return static_cast<T>(it->get<std::int64_t>());
}

std::string Text(const Json& entry, const char* key, std::optional<std::string> fallback)
{
    const auto it = entry.find(key);
    if (it == entry.end() && fallback)
    {
        return *fallback;
    }
    if (it == entry.end() || !it->is_string())
    {
        throw std::invalid_argument(std::string(key) + " must be a text");
    }
    return it->get<std::string>();
}

const Json& Objects(const Json& script, const char* key)
{
    static const Json kNone = Json::array();
    const auto it = script.find(key);
    if (it == script.end())
    {
        return kNone;
    }
    if (!it->is_array() || !std::all_of(it->begin(), it->end(), [](const Json& e) { return e.is_object(); }))
    {
        throw std::invalid_argument(std::string(key) + " must be a list of objects");
    }
    return *it;
}

// Counts and delays a script may give: far past any test's, and far from overflowing when added.
constexpr std::int64_t kMostCount = 1'000'000;
constexpr std::int64_t kMostMs = 3'600'000;
constexpr std::int64_t kInt32Least = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Most = std::numeric_limits<std::int32_t>::max();

}  // namespace

bool PeerFaults::Load(std::string_view json, std::string& error)
{
    engine::text::JsonError parseError;
    const auto script = engine::text::ParseOrderedJson(json, parseError);
    if (!script || !script->is_object())
    {
        error = script ? "the script is not a JSON object" : parseError.message;
        return false;
    }
    std::vector<FaultRule> rules;
    std::vector<ScriptedPush> pushes;
    std::string where;
    bool read = false;
    try
    {
        read = engine::text::GuardJson(
            [&]
            {
                const Json& faults = Objects(*script, "faults");
                for (std::size_t i = 0; i < faults.size(); ++i)
                {
                    const auto& entry = faults[i];
                    where = "faults[" + std::to_string(i) + "]";
                    FaultRule rule;
                    rule.request = Whole<std::int32_t>(entry, "request", 0, 0, kInt32Most);
                    rule.skip = Whole<int>(entry, "skip", 0, 0, kMostCount);
                    rule.times = Whole<int>(entry, "times", 1, -1, kMostCount);
                    const std::string action = Text(entry, "action", std::nullopt);
                    const auto found = kActions.find(action);
                    if (found == kActions.end())
                    {
                        throw std::invalid_argument(
                            "action \"" + engine::text::Printable(action, 40) +
                            "\" is not drop, delay, close, error, crash, onward, garble, wrong or trickle");
                    }
                    rule.action = found->second;
                    rule.delayMs = Whole<int>(entry, "ms", 0, 0, kMostMs);
                    rule.code = Whole<std::int32_t>(entry, "code", 0, kInt32Least, kInt32Most);
                    rule.leftSeconds =
                        Whole<std::int64_t>(entry, "leftSeconds", 0, std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max());
                    if (entry.contains("port"))
                    {
                        const std::string port = Text(entry, "port", std::nullopt);
                        static const std::map<std::string, PortRole> kPorts = {{"route", PortRole::Route},
                                                                               {"gate", PortRole::Gate},
                                                                               {"battle", PortRole::Battle}};
                        const auto named = kPorts.find(port);
                        if (named == kPorts.end())
                        {
                            throw std::invalid_argument("port \"" + engine::text::Printable(port, 40) +
                                                        "\" is not route, gate or battle");
                        }
                        rule.port = named->second;
                    }
                    const std::string at = Text(entry, "at", std::string("before-commit"));
                    if (at != "before-commit" && at != "after-commit")
                    {
                        throw std::invalid_argument("at \"" + engine::text::Printable(at, 40) +
                                                    "\" is not before-commit or after-commit");
                    }
                    rule.crashAt = at == "before-commit" ? CrashPoint::BeforeCommit : CrashPoint::AfterCommit;
                    if (rule.action == FaultAction::Error && rule.code == 0)
                    {
                        throw std::invalid_argument("an error needs a code");
                    }
                    rules.push_back(rule);
                }
                const Json& scripted = Objects(*script, "pushes");
                for (std::size_t i = 0; i < scripted.size(); ++i)
                {
                    const auto& entry = scripted[i];
                    where = "pushes[" + std::to_string(i) + "]";
                    ScriptedPush push;
                    push.after = Whole<std::int32_t>(entry, "after", 0, 0, kInt32Most);
                    push.id = Whole<std::int32_t>(entry, "id", 0, 1, kInt32Most);
                    if (!entry.contains("id"))
                    {
                        throw std::invalid_argument("id is missing");
                    }
                    push.body = entry.value("body", Json::object());
                    push.delayMs = Whole<int>(entry, "ms", 0, 0, kMostMs);
                    push.times = Whole<int>(entry, "times", 1, -1, kMostCount);
                    pushes.push_back(std::move(push));
                }
            },
            error);
    }
    catch (const std::invalid_argument& refused)
    {
        error = refused.what();
    }
    if (!read)
    {
        error = where.empty() ? error : where + ": " + error;
        return false;
    }
    std::lock_guard guard(lock_);
    for (const auto& rule : rules)
    {
        rules_.push_back({rule, 0});
    }
    pushes_.insert(pushes_.end(), pushes.begin(), pushes.end());
    return true;
}

void PeerFaults::Add(FaultRule rule)
{
    std::lock_guard guard(lock_);
    rules_.push_back({rule, 0});
}

void PeerFaults::Add(ScriptedPush push)
{
    std::lock_guard guard(lock_);
    pushes_.push_back(std::move(push));
}

void PeerFaults::Clear()
{
    std::lock_guard guard(lock_);
    rules_.clear();
    pushes_.clear();
}

std::optional<FaultRule> PeerFaults::Match(std::int32_t request, PortRole port)
{
    // Every rule counts every request it names; the first one whose turn it is acts.
    std::lock_guard guard(lock_);
    std::optional<FaultRule> chosen;
    for (Counted& counted : rules_)
    {
        const FaultRule& rule = counted.rule;
        if ((rule.request != 0 && rule.request != request) || (rule.port && *rule.port != port))
        {
            continue;
        }
        const int index = counted.seen++;
        if (!chosen && index >= rule.skip && (rule.times < 0 || index < rule.skip + rule.times))
        {
            chosen = rule;
        }
    }
    return chosen;
}

bool PeerFaults::TricklesFromConnect(PortRole port)
{
    std::lock_guard guard(lock_);
    for (const Counted& counted : rules_)
    {
        const FaultRule& rule = counted.rule;
        if (rule.action == FaultAction::Trickle && rule.request == 0 && (!rule.port || *rule.port == port))
        {
            return true;
        }
    }
    return false;
}

std::vector<ScriptedPush> PeerFaults::PushesAfter(std::int32_t request)
{
    std::lock_guard guard(lock_);
    std::vector<ScriptedPush> due;
    for (ScriptedPush& push : pushes_)
    {
        if (push.after == request && push.times != 0)
        {
            due.push_back(push);
            if (push.times > 0)
            {
                --push.times;
            }
        }
    }
    return due;
}

}  // namespace dm::tests::peers::game

#include "tests/peers/game/PeerFaults.h"

#include "engine/text/SafeJson.h"

#include <map>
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
                const auto faults = script->value("faults", nlohmann::ordered_json::array());
                for (std::size_t i = 0; i < faults.size(); ++i)
                {
                    const auto& entry = faults.at(i);
                    where = "faults[" + std::to_string(i) + "]";
                    FaultRule rule;
                    rule.request = entry.value("request", 0);
                    rule.skip = entry.value("skip", 0);
                    rule.times = entry.value("times", 1);
                    const std::string action = entry.at("action").get<std::string>();
                    const auto found = kActions.find(action);
                    if (found == kActions.end())
                    {
                        throw std::invalid_argument(
                            "action \"" + action +
                            "\" is not drop, delay, close, error, crash, onward, garble, wrong or trickle");
                    }
                    rule.action = found->second;
                    rule.delayMs = entry.value("ms", 0);
                    rule.code = entry.value("code", 0);
                    rule.leftSeconds = entry.value("leftSeconds", std::int64_t{0});
                    if (entry.contains("port"))
                    {
                        const std::string port = entry.at("port").get<std::string>();
                        static const std::map<std::string, PortRole> kPorts = {{"route", PortRole::Route},
                                                                               {"gate", PortRole::Gate},
                                                                               {"battle", PortRole::Battle}};
                        const auto named = kPorts.find(port);
                        if (named == kPorts.end())
                        {
                            throw std::invalid_argument("port \"" + port + "\" is not route, gate or battle");
                        }
                        rule.port = named->second;
                    }
                    const std::string at = entry.value("at", std::string("before-commit"));
                    if (at != "before-commit" && at != "after-commit")
                    {
                        throw std::invalid_argument("at \"" + at + "\" is not before-commit or after-commit");
                    }
                    rule.crashAt = at == "before-commit" ? CrashPoint::BeforeCommit : CrashPoint::AfterCommit;
                    if (rule.skip < 0 || rule.delayMs < 0 ||
                        (rule.action == FaultAction::Error && rule.code == 0))
                    {
                        throw std::invalid_argument(
                            "skip and ms must not be negative, and an error needs a code");
                    }
                    rules.push_back(rule);
                }
                const auto scripted = script->value("pushes", nlohmann::ordered_json::array());
                for (std::size_t i = 0; i < scripted.size(); ++i)
                {
                    const auto& entry = scripted.at(i);
                    where = "pushes[" + std::to_string(i) + "]";
                    ScriptedPush push;
                    push.after = entry.value("after", 0);
                    push.id = entry.at("id").get<std::int32_t>();
                    push.body = entry.value("body", nlohmann::ordered_json::object());
                    push.delayMs = entry.value("ms", 0);
                    push.times = entry.value("times", 1);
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
        error = where + ": " + error;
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

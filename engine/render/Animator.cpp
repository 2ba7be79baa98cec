#include "engine/render/Animator.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/SafeJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace dm::engine::render
{

namespace
{

std::optional<AnimatorParameterType> TypeOf(std::string_view text)
{
    if (text == "float")
    {
        return AnimatorParameterType::Float;
    }
    if (text == "int")
    {
        return AnimatorParameterType::Int;
    }
    if (text == "bool")
    {
        return AnimatorParameterType::Bool;
    }
    if (text == "trigger")
    {
        return AnimatorParameterType::Trigger;
    }
    return std::nullopt;
}

float Number(const nlohmann::json& j, const char* key, float fallback)
{
    if (!j.contains(key))
    {
        return fallback;
    }
    const double v = j.at(key).get<double>();
    if (!std::isfinite(v) || std::abs(v) > 1e9)
    {
        throw std::out_of_range(std::string(key) + " is out of range");
    }
    return static_cast<float>(v);
}

/// An entry's name for messages: "?" when it has none or it is not a string.
std::string EntryName(const nlohmann::json& j)
{
    const auto it = j.is_object() ? j.find("name") : j.end();
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string("?");
}

}  // namespace

std::optional<AnimatorController> AnimatorController::Parse(const nlohmann::json& json,
                                                            const std::string& file, std::string& error)
{
    AnimatorController c;
    std::string where = file;
    const auto fail = [&](const std::string& why)
    {
        error = where + ": " + why;
        return std::nullopt;
    };
    std::string problem;
    std::string jsonError;
    const bool read = text::GuardJson(
        [&]
        {
            if (!json.is_object())
            {
                problem = "an animator controller is a JSON object";
                return;
            }
            c.name_ = json.value("name", std::string());
            std::set<std::string, std::less<>> names;
            for (const auto& p : json.value("parameters", nlohmann::json::array()))
            {
                where = file + ": parameters/" + EntryName(p);
                AnimatorParameter param;
                param.name = p.at("name").get<std::string>();
                const auto type = TypeOf(p.at("type").get<std::string>());
                if (!type || !names.insert(param.name).second)
                {
                    problem =
                        !type ? "unknown type \"" + p.at("type").get<std::string>() + "\"" : "named twice";
                    return;
                }
                param.type = *type;
                if (p.contains("default"))
                {
                    const auto& d = p.at("default");
                    if (param.type == AnimatorParameterType::Float)
                    {
                        param.defaultFloat = Number(p, "default", 0.0f);
                    }
                    else if (param.type == AnimatorParameterType::Int)
                    {
                        param.defaultInt = d.get<std::int32_t>();
                    }
                    else
                    {
                        param.defaultBool = d.get<bool>();
                    }
                }
                c.parameters_.push_back(std::move(param));
            }
            for (const auto& j : json.value("clips", nlohmann::json::array()))
            {
                where = file + ": clips/" + EntryName(j);
                AnimationClip clip;
                clip.name = j.at("name").get<std::string>();
                clip.length = Number(j, "length", 0.0f);
                clip.loop = j.value("loop", true);
                if (clip.length < 0.0f || c.FindClip(clip.name) != nullptr)
                {
                    problem = clip.length < 0.0f ? "a negative length" : "named twice";
                    return;
                }
                for (const auto& e : j.value("events", nlohmann::json::array()))
                {
                    clip.events.push_back(
                        {Number(e, "time", 0.0f), e.at("function").get<std::string>(), e.value("int", 0)});
                }
                std::stable_sort(clip.events.begin(), clip.events.end(),
                                 [](const AnimationEvent& a, const AnimationEvent& b)
                                 { return a.time < b.time; });
                c.clips_.push_back(std::move(clip));
            }
            for (const auto& j : json.value("states", nlohmann::json::array()))
            {
                where = file + ": states/" + EntryName(j);
                AnimatorStateDef s{j.at("name").get<std::string>(), j.value("clip", std::string()),
                                   Number(j, "speed", 1.0f)};
                if (c.FindState(s.name) != nullptr || (!s.clip.empty() && c.FindClip(s.clip) == nullptr))
                {
                    problem = c.FindState(s.name) != nullptr ? "named twice" : "no clip \"" + s.clip + "\"";
                    return;
                }
                c.states_.push_back(std::move(s));
            }
            c.defaultState_ =
                json.value("default", c.states_.empty() ? std::string() : c.states_.front().name);
            where = file + ": default";
            if (!c.defaultState_.empty() && c.FindState(c.defaultState_) == nullptr)
            {
                problem = "no state \"" + c.defaultState_ + "\"";
                return;
            }
            std::size_t index = 0;
            for (const auto& j : json.value("transitions", nlohmann::json::array()))
            {
                where = file + ": transitions/" + std::to_string(index++);
                AnimatorTransition t;
                t.from = j.value("from", std::string());
                t.to = j.at("to").get<std::string>();
                if ((!t.from.empty() && c.FindState(t.from) == nullptr) || c.FindState(t.to) == nullptr)
                {
                    problem = "names a state the controller does not have";
                    return;
                }
                if (j.contains("exitTime"))
                {
                    t.exitTime = Number(j, "exitTime", 1.0f);
                }
                for (const auto& k : j.value("conditions", nlohmann::json::array()))
                {
                    AnimatorCondition cond;
                    if (k.contains("trigger"))
                    {
                        cond.mode = AnimatorCondition::Mode::Trigger;
                        cond.parameter = k.at("trigger").get<std::string>();
                    }
                    else
                    {
                        cond.parameter = k.at("parameter").get<std::string>();
                        if (k.contains("is"))
                        {
                            cond.mode = k.at("is").get<bool>() ? AnimatorCondition::Mode::IfTrue
                                                               : AnimatorCondition::Mode::IfFalse;
                        }
                        else if (k.contains("greater"))
                        {
                            cond.mode = AnimatorCondition::Mode::Greater;
                            cond.threshold = Number(k, "greater", 0.0f);
                        }
                        else
                        {
                            cond.mode = AnimatorCondition::Mode::Less;
                            cond.threshold = Number(k, "less", 0.0f);
                        }
                    }
                    if (c.FindParameter(cond.parameter) < 0)
                    {
                        problem = "no parameter \"" + cond.parameter + "\"";
                        return;
                    }
                    t.conditions.push_back(std::move(cond));
                }
                c.transitions_.push_back(std::move(t));
            }
        },
        jsonError);
    if (!read)
    {
        return fail(jsonError);
    }
    if (!problem.empty())
    {
        return fail(problem);
    }
    return c;
}

int AnimatorController::FindParameter(std::string_view name) const
{
    for (std::size_t i = 0; i < parameters_.size(); ++i)
    {
        if (parameters_[i].name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const AnimationClip* AnimatorController::FindClip(std::string_view name) const
{
    for (const AnimationClip& c : clips_)
    {
        if (c.name == name)
        {
            return &c;
        }
    }
    return nullptr;
}

const AnimatorStateDef* AnimatorController::FindState(std::string_view name) const
{
    for (const AnimatorStateDef& s : states_)
    {
        if (s.name == name)
        {
            return &s;
        }
    }
    return nullptr;
}

// Animator.

void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
{
    controller_ = std::move(controller);
    values_.clear();
    state_.clear();
    stateDef_ = nullptr;
    clip_ = nullptr;
    stateTime_ = 0.0f;
    if (!controller_)
    {
        return;
    }
    for (const AnimatorParameter& p : controller_->Parameters())
    {
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    Enter(controller_->DefaultState(), 0.0f);
}

const std::vector<AnimatorParameter>& Animator::parameters() const
{
    static const std::vector<AnimatorParameter> none;
    return controller_ ? controller_->Parameters() : none;
}

int Animator::Index(std::string_view name, AnimatorParameterType type) const
{
    if (!controller_)
    {
        return -1;
    }
    const int i = controller_->FindParameter(name);
    return i >= 0 && controller_->Parameters()[static_cast<std::size_t>(i)].type == type ? i : -1;
}

void Animator::SetTrigger(std::string_view name)
{
    if (const int i = Index(name, AnimatorParameterType::Trigger); i >= 0)
    {
        values_[static_cast<std::size_t>(i)].b = true;
    }
}

void Animator::ResetTrigger(std::string_view name)
{
    if (const int i = Index(name, AnimatorParameterType::Trigger); i >= 0)
    {
        values_[static_cast<std::size_t>(i)].b = false;
    }
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (const int i = Index(name, AnimatorParameterType::Float); i >= 0)
    {
        values_[static_cast<std::size_t>(i)].f = value;
    }
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (const int i = Index(name, AnimatorParameterType::Bool); i >= 0)
    {
        values_[static_cast<std::size_t>(i)].b = value;
    }
}

void Animator::SetInteger(std::string_view name, std::int32_t value)
{
    if (const int i = Index(name, AnimatorParameterType::Int); i >= 0)
    {
        values_[static_cast<std::size_t>(i)].i = value;
    }
}

float Animator::GetFloat(std::string_view name) const
{
    const int i = Index(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const
{
    const int i = Index(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

std::int32_t Animator::GetInteger(std::string_view name) const
{
    const int i = Index(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}

bool Animator::GetTrigger(std::string_view name) const
{
    const int i = Index(name, AnimatorParameterType::Trigger);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

void Animator::Play(std::string_view state, float normalizedTime)
{
    if (!controller_ || controller_->FindState(state) == nullptr)
    {
        return;
    }
    const AnimatorStateDef* s = controller_->FindState(state);
    const AnimationClip* clip = controller_->FindClip(s->clip);
    Enter(s->name, clip != nullptr ? normalizedTime * clip->length : 0.0f);
}

const AnimationClip* Animator::CurrentClip() const
{
    return clip_;
}

void Animator::Enter(const std::string& state, float time)
{
    state_ = state;
    stateDef_ = controller_ ? controller_->FindState(state) : nullptr;
    clip_ = stateDef_ != nullptr ? controller_->FindClip(stateDef_->clip) : nullptr;
    stateTime_ = time;
}

bool Animator::Holds(const AnimatorTransition& t, float share) const
{
    if (!t.from.empty() && t.from != state_)
    {
        return false;
    }
    if (t.from.empty() && t.to == state_)
    {
        // A transition from any state does not restart the state it leads to, unless a trigger asks.
        const bool triggered = std::any_of(t.conditions.begin(), t.conditions.end(),
                                           [](const AnimatorCondition& c)
                                           { return c.mode == AnimatorCondition::Mode::Trigger; });
        if (!triggered)
        {
            return false;
        }
    }
    if (t.exitTime && share < *t.exitTime)
    {
        return false;
    }
    for (const AnimatorCondition& c : t.conditions)
    {
        const int i = controller_->FindParameter(c.parameter);
        const Value& v = values_[static_cast<std::size_t>(i)];
        const AnimatorParameterType type = controller_->Parameters()[static_cast<std::size_t>(i)].type;
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        switch (c.mode)
        {
            case AnimatorCondition::Mode::Trigger:
            case AnimatorCondition::Mode::IfTrue:
                if (!v.b)
                {
                    return false;
                }
                break;
            case AnimatorCondition::Mode::IfFalse:
                if (v.b)
                {
                    return false;
                }
                break;
            case AnimatorCondition::Mode::Greater:
                if (!(number > c.threshold))
                {
                    return false;
                }
                break;
            case AnimatorCondition::Mode::Less:
                if (!(number < c.threshold))
                {
                    return false;
                }
                break;
        }
    }
    return true;
}

void Animator::Fire(float from, float to)
{
    if (clip_ == nullptr || clip_->events.empty() || clip_->length <= 0.0f)
    {
        return;
    }
    // Events in (from, to], wrapping over the loops a long step may cover.
    const float length = clip_->length;
    const auto send = [this](const AnimationEvent& e)
    {
        std::vector<IAnimationEventReceiver*> receivers;
        GetGameObject().GetComponents(receivers);
        for (IAnimationEventReceiver* r : receivers)
        {
            r->OnAnimationEvent(e.function, e.intParameter);
        }
    };
    if (!clip_->loop)
    {
        for (const AnimationEvent& e : clip_->events)
        {
            if (e.time > from && e.time <= to)
            {
                send(e);
            }
        }
        return;
    }
    const float loops = std::floor(from / length);
    for (float base = loops * length; base < to && base - loops * length < 8.0f * length; base += length)
    {
        for (const AnimationEvent& e : clip_->events)
        {
            const float at = base + e.time;
            if (at > from && at <= to)
            {
                send(e);
            }
        }
    }
}

void Animator::Step(float seconds)
{
    if (!controller_)
    {
        return;
    }
    const float rate = speed * (stateDef_ != nullptr ? stateDef_->speed : 1.0f);
    const float before = stateTime_;
    stateTime_ += std::max(0.0f, seconds * rate);
    Fire(before, stateTime_);
    // At most a few transitions a step, so a cycle of exit-time states cannot spin.
    for (int hops = 0; hops < 4; ++hops)
    {
        const float length = clip_ != nullptr ? clip_->length : 0.0f;
        const float share = length > 0.0f ? stateTime_ / length : 1.0f;
        const AnimatorTransition* taken = nullptr;
        for (const AnimatorTransition& t : controller_->Transitions())
        {
            if (Holds(t, share))
            {
                taken = &t;
                break;
            }
        }
        if (taken == nullptr)
        {
            return;
        }
        for (const AnimatorCondition& c : taken->conditions)
        {
            if (c.mode == AnimatorCondition::Mode::Trigger)
            {
                values_[static_cast<std::size_t>(controller_->FindParameter(c.parameter))].b = false;
            }
        }
        Enter(taken->to, 0.0f);
    }
}

void Animator::Update()
{
    const auto& time = GetWorld().Time();
    Step(updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

// Animation.

const AnimationClip* Animation::GetClip(std::string_view name) const
{
    for (const AnimationClip& c : clips)
    {
        if (c.name == name)
        {
            return &c;
        }
    }
    return nullptr;
}

bool Animation::Play(std::string_view name)
{
    const AnimationClip* clip = GetClip(name);
    if (clip == nullptr)
    {
        return false;
    }
    current_ = clip;
    time_ = 0.0f;
    queue_.clear();
    return true;
}

void Animation::PlayQueued(std::string_view name)
{
    const AnimationClip* clip = GetClip(name);
    if (clip == nullptr)
    {
        return;
    }
    if (current_ == nullptr)
    {
        current_ = clip;
        time_ = 0.0f;
        return;
    }
    queue_.push_back(clip);
}

void Animation::Stop()
{
    current_ = nullptr;
    time_ = 0.0f;
    queue_.clear();
}

bool Animation::IsPlaying(std::string_view name) const
{
    return current_ != nullptr && current_->name == name;
}

std::string_view Animation::Current() const
{
    return current_ != nullptr ? std::string_view(current_->name) : std::string_view();
}

void Animation::Step(float seconds)
{
    if (current_ == nullptr)
    {
        return;
    }
    time_ += std::max(0.0f, seconds);
    // A looping clip plays on until something is queued behind it.
    while (current_ != nullptr && time_ >= current_->length && (!current_->loop || !queue_.empty()))
    {
        time_ -= current_->length;
        if (queue_.empty())
        {
            current_ = nullptr;
            time_ = 0.0f;
            return;
        }
        current_ = queue_.front();
        queue_.erase(queue_.begin());
        if (current_->length <= 0.0f)
        {
            time_ = 0.0f;
        }
    }
}

void Animation::Update()
{
    Step(GetWorld().Time().deltaTime * speed);
}

}  // namespace dm::engine::render

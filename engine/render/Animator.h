#pragma once

#include "engine/scene/Component.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::render
{

/// A parameter's type by the numbers the parameter list answers.
enum class AnimatorParameterType : std::int32_t
{
    Float = 1,
    Int = 3,
    Bool = 4,
    Trigger = 9,
};

struct AnimatorParameter
{
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;
};

/// A call a clip makes at a time of its own: the receivers on the animated object hear it by name.
struct AnimationEvent
{
    float time = 0.0f;
    std::string function;
    std::int32_t intParameter = 0;
};

/// A clip as the battle uses them: a name, a length in seconds and its events (no curves).
struct AnimationClip
{
    std::string name;
    float length = 0.0f;
    bool loop = true;
    std::vector<AnimationEvent> events;
};

struct AnimatorCondition
{
    enum class Mode : std::uint8_t
    {
        Trigger,  ///< the trigger is set (and consumed by the transition)
        IfTrue,
        IfFalse,
        Greater,
        Less,
    };
    Mode mode = Mode::Trigger;
    std::string parameter;
    float threshold = 0.0f;
};

/// From one state (or from any, with an empty `from`) to another once every condition holds and, with
/// an exit time, once the state has played that share of its clip.
struct AnimatorTransition
{
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
};

struct AnimatorStateDef
{
    std::string name;
    std::string clip;
    float speed = 1.0f;
};

/// States, clips, parameters and transitions, shared by every animator that runs it. Read from JSON:
///
///     {"name": "Hero", "parameters": [{"name": "MoveSpeed", "type": "float"}, {"name": "Die", "type":
///      "trigger"}], "clips": [{"name": "Run", "length": 0.6, "events": [{"time": 0.3, "function":
///      "Footstep"}]}], "states": [{"name": "Idle", "clip": "Idle"}], "default": "Idle",
///      "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "MoveSpeed",
///      "greater": 0.5}]}, {"to": "Dead", "conditions": [{"trigger": "Die"}]}]}
///
/// A condition is {"trigger": name}, {"parameter": name, "greater" | "less": x} or {"parameter": name,
/// "is": true | false}; a transition may carry "exitTime" (share of the clip).
class AnimatorController
{
public:
    /// Nothing, with `error` naming the file and the entry, for JSON of another shape, a transition or
    /// state naming what the controller does not have, or a duplicate name.
    static std::optional<AnimatorController> Parse(const nlohmann::json& json, const std::string& file,
                                                   std::string& error);

    const std::string& Name() const { return name_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    const std::vector<AnimatorStateDef>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    const std::string& DefaultState() const { return defaultState_; }

    /// Index into Parameters(), or -1.
    int FindParameter(std::string_view name) const;
    const AnimationClip* FindClip(std::string_view name) const;
    const AnimatorStateDef* FindState(std::string_view name) const;

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimationClip> clips_;
    std::vector<AnimatorStateDef> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
};

/// Hears the animation events of the clips played on its object ("Footstep", "OnSpawnStart", ...).
class IAnimationEventReceiver
{
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view function, std::int32_t intParameter) = 0;
};

enum class AnimatorUpdateMode : std::uint8_t
{
    Normal,        ///< scaled frame time
    UnscaledTime,  ///< real time: plays on at time scale 0
};

/// Runs a controller on its object: typed parameters, the current state and its time, transitions and
/// clip events. Names the controller lacks, and values of the wrong type, are ignored.
class Animator : public scene::Component
{
public:
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool applyRootMotion = false;

    /// Resets the parameters to the new controller's defaults and enters its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
    /// The controller's parameters; empty without one.
    const std::vector<AnimatorParameter>& parameters() const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, std::int32_t value);
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    std::int32_t GetInteger(std::string_view name) const;
    bool GetTrigger(std::string_view name) const;

    /// Enters the state at once (an unknown one is ignored).
    void Play(std::string_view state, float normalizedTime = 0.0f);
    const std::string& CurrentState() const { return state_; }
    /// Seconds played in the current state.
    float StateTime() const { return stateTime_; }
    /// The current state's clip; none without one.
    const AnimationClip* CurrentClip() const;

    /// Advances by `seconds` (times `speed` and the state's speed): events, then transitions.
    void Step(float seconds);

protected:
    void Update() override;

private:
    struct Value
    {
        float f = 0.0f;
        std::int32_t i = 0;
        bool b = false;
    };
    int Index(std::string_view name, AnimatorParameterType type) const;
    void Enter(const std::string& state, float time);
    bool Holds(const AnimatorTransition& t, float share) const;
    void Fire(float from, float to);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::string state_;
    const AnimatorStateDef* stateDef_ = nullptr;
    const AnimationClip* clip_ = nullptr;
    float stateTime_ = 0.0f;
};

/// Named clips played one after another on their object, without a controller (a shadow's "Spawn",
/// then "Idle").
class Animation : public scene::Component
{
public:
    std::vector<AnimationClip> clips;
    /// Playback speed of every clip.
    float speed = 1.0f;

    /// Plays the clip from its start, ending what played; false when there is none of that name.
    bool Play(std::string_view name);
    /// Plays the clip once the current one ends (at once when nothing plays).
    void PlayQueued(std::string_view name);
    void Stop();
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return current_ != nullptr; }
    const AnimationClip* GetClip(std::string_view name) const;
    /// The clip playing, or empty.
    std::string_view Current() const;

    void Step(float seconds);

protected:
    void Update() override;

private:
    const AnimationClip* current_ = nullptr;
    float time_ = 0.0f;
    std::vector<const AnimationClip*> queue_;
};

}  // namespace dm::engine::render

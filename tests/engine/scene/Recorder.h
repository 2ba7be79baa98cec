/*
 * Provides a component that turns lifecycle callbacks into strings in a log owned by the test, so
 * that their order can be checked by comparing vectors. Awake, Update and OnDestroy write their
 * note before running the optional hook, so whatever the hook logs comes after it.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace dm::engine::scene::testing
{

/// A component that writes "<label>.<Callback>" for every callback it gets, and can run a hook from one.
class Recorder : public Component
{
public:
    // The log is kept by reference and must outlive the component, including callbacks caused by
    // its destruction.
    Recorder(std::vector<std::string>& log, std::string label) : log_(log), label_(std::move(label)) {}

    // Hooks may stay empty; calling an empty std::function throws, hence the checks before the
    // calls.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onDestroy;

protected:
    void Awake() override
    {
        Note("Awake");
        if (onAwake)
        {
            onAwake(*this);
        }
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override
    {
        Note("Update");
        if (onUpdate)
        {
            onUpdate(*this);
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override
    {
        Note("OnDestroy");
        if (onDestroy)
        {
            onDestroy(*this);
        }
    }

private:
    void Note(const char* what) { log_.push_back(label_ + "." + what); }
    std::vector<std::string>& log_;
    std::string label_;
};

}  // namespace dm::engine::scene::testing

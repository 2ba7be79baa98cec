/*
 * Switches toggles and keeps the members of a group in step. Both setters and the click lead to
 * Toggle::Apply(), which stores the state, shows or hides the graphic and lets the group's
 * NotifyOn() turn the others off before its own listeners run. SetGroup() updates the toggle's
 * reference and the group's list together, and OnDestroy() uses it to leave the group.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace dm::engine::ui
{

void Toggle::Apply(bool on, bool notify)
{
    ToggleGroup* group = group_.Get();
    if (!on && isOn_ && group != nullptr && !group->allowSwitchOff && group->ActiveToggles().size() == 1 &&
        notify)
    {
        return;  // the last one on in a group stays on
    }
    bool changed = on != isOn_;
    // Stored before NotifyOn() runs: the group then counts this toggle as on as well, so the
    // last-one-on check does not stop the others from going off.
    isOn_ = on;
    if (scene::GameObject* g = graphic.Get())
    {
        g->SetActive(on);
    }
    if (on && group != nullptr)
    {
        group->NotifyOn(*this);
    }
    if (changed && notify)
    {
        onValueChanged.Invoke(on);
    }
}

void Toggle::SetIsOn(bool on)
{
    Apply(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on)
{
    Apply(on, false);
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = group_.Get())
    {
        std::erase_if(old->toggles_, [&](const scene::Ref<Toggle>& t) { return t.Get() == this || !t; });
    }
    group_ = group;
    if (group != nullptr)
    {
        group->toggles_.emplace_back(this);
        if (isOn_)
        {
            group->NotifyOn(*this);
        }
    }
}

ToggleGroup* Toggle::Group() const
{
    return group_.Get();
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (IsInteractable())
    {
        SetIsOn(!isOn_);
    }
}

void Toggle::OnDestroy()
{
    SetGroup(nullptr);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
    {
        if (Toggle* toggle = t.Get(); toggle != nullptr && toggle->IsOn())
        {
            out.push_back(toggle);
        }
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff()
{
    bool keep = allowSwitchOff;
    // Lifted for the loop, since Apply() would otherwise refuse to turn off the last toggle.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles())
    {
        t->SetIsOn(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyOn(Toggle& on)
{
    for (Toggle* t : ActiveToggles())
    {
        if (t != &on)
        {
            t->Apply(false, true);
        }
    }
}

}  // namespace dm::engine::ui

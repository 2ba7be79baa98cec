#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace dm::engine::ui
{

class ToggleGroup;

/// A switch flipped by a click; in a group, turning one on turns the others off. `graphic` (the tick)
/// is shown exactly while on.
class Toggle : public Selectable, public IPointerClickHandler
{
public:
    scene::Ref<scene::GameObject> graphic;
    Listeners<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    /// Without onValueChanged.
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const;

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Apply(bool on, bool notify);
    bool isOn_ = false;
    scene::Ref<ToggleGroup> group_;
};

class ToggleGroup : public scene::Component
{
public:
    bool allowSwitchOff = false;
    /// The toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void NotifyOn(Toggle& on);
    std::vector<scene::Ref<Toggle>> toggles_;
};

}  // namespace dm::engine::ui

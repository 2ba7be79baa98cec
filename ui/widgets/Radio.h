#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <vector>

/// Shows one of several prepared states of an element, chosen by an option index; applies its stored
/// index when it wakes. A toggle's change drives the bool form, a button's click the index form.
class RadioBase : public dm::engine::scene::Component
{
public:
    int radioIndex = 0;

    virtual int index() const { return radioIndex; }
    void Radio(bool isOn) { Radio(isOn ? 1 : 0); }
    virtual void Radio(int index) { radioIndex = index; }
    virtual int GetOptionCount() const { return 0; }

protected:
    void Awake() override { Radio(index()); }
};

/// Option i: the graphic's colour is colors[i] (white outside the list).
class RadioColor : public RadioBase
{
public:
    dm::engine::scene::Ref<dm::engine::ui::Graphic> graphic;
    std::vector<dm::engine::render::Color> colors{{1, 1, 1, 1}, {1, 1, 1, 1}};

    using RadioBase::Radio;
    void Radio(int index) override;
    int GetOptionCount() const override { return static_cast<int>(colors.size()); }
};

/// Option i: entry i is shown and every other listed object hidden, unless it is the same object.
class RadioGameObject : public RadioBase
{
public:
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> gameObjects{{}, {}};

    using RadioBase::Radio;
    void Radio(int index) override;
    int GetOptionCount() const override { return static_cast<int>(gameObjects.size()); }
};

/// Option i: the enabled properties' entries i: size, then anchored position, then the two offsets.
class RadioRectTransform : public RadioBase
{
public:
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> rectTransform;
    bool useAnchorPos = false;
    bool useSizeDelta = false;
    bool useOffset = false;
    std::vector<dm::engine::render::Vector2> anchorPosition{{}, {}};
    std::vector<dm::engine::render::Vector2> sizeDelta{{}, {}};
    std::vector<dm::engine::render::Vector2> offsetMin{{}, {}};
    std::vector<dm::engine::render::Vector2> offsetMax{{}, {}};

    using RadioBase::Radio;
    void Radio(int index) override;
    int GetOptionCount() const override;
};

/// Option i applied to every member in order.
class RadioGroup : public RadioBase
{
public:
    std::vector<dm::engine::scene::Ref<RadioBase>> radios{{}};

    using RadioBase::Radio;
    void Radio(int index) override;
    int GetOptionCount() const override;
};

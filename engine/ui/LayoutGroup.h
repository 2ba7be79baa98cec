#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>

namespace dm::engine::ui
{

/// Sizes a layout may ask of an object instead of its own rect; negative means "not set".
class LayoutElement : public scene::Component
{
public:
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    bool ignoreLayout = false;
};

/// Places the active children (top-left first) and reports the size they need.
class LayoutGroup : public scene::Component
{
public:
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    float spacing = 0.0f;

    /// Moves the children inside this object's current rect.
    virtual void Arrange() = 0;
    /// The size the children need with padding and spacing.
    virtual Vector2 PreferredSize() = 0;

    /// An object's wanted size: its LayoutElement, a nested group's need, a text's need, else its rect.
    static Vector2 PreferredSizeOf(scene::GameObject& go);

protected:
    /// One row (horizontal) or one column of children at their wanted sizes.
    void ArrangeStack(bool horizontal);
    Vector2 StackSize(bool horizontal);
};

class HorizontalLayoutGroup : public LayoutGroup
{
public:
    void Arrange() override { ArrangeStack(true); }
    Vector2 PreferredSize() override { return StackSize(true); }
};

class VerticalLayoutGroup : public LayoutGroup
{
public:
    void Arrange() override { ArrangeStack(false); }
    Vector2 PreferredSize() override { return StackSize(false); }
};

/// Cells of one size in rows; `columns` fixed, or as many as fit when 0.
class GridLayoutGroup : public LayoutGroup
{
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 cellSpacing{};
    int columns = 0;

    void Arrange() override;
    Vector2 PreferredSize() override;

private:
    int Columns() const;
};

/// Sizes its own rect to what its content needs, per axis.
class ContentSizeFitter : public scene::Component
{
public:
    bool fitWidth = false;
    bool fitHeight = true;
    void Fit();
};

}  // namespace dm::engine::ui

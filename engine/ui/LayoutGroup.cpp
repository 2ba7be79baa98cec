/*
 * Places child rects in stacks and grids and works out how much room they want. Arranging and
 * measuring both start from LaidOutChildren, so they agree on which children count.
 * PreferredSizeOf asks nested groups for their own size, so measuring recurses down the tree.
 * ContentSizeFitter applies such a size to its own rect.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace dm::engine::ui
{

namespace
{

// Collects the children that take part, in child order: those with a RectTransform that are active
// themselves and not marked ignoreLayout.
std::vector<RectTransform*> LaidOutChildren(const scene::Transform& t)
{
    std::vector<RectTransform*> out;
    for (scene::Transform* c : t.Children())
    {
        scene::GameObject& go = c->GetGameObject();
        auto* rt = go.GetComponent<RectTransform>();
        auto* le = go.GetComponent<LayoutElement>();
        if (rt != nullptr && go.ActiveSelf() && (le == nullptr || !le->ignoreLayout))
        {
            out.push_back(rt);
        }
    }
    return out;
}

// Puts a child's top-left corner at (x, -y) from the parent rect's top-left.
void Place(RectTransform& child, const Rect& parent, float x, float y, Vector2 size)
{
    child.anchorMin = {0.0f, 1.0f};
    child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = size;
    // The position is that of the pivot, so the pivot's share of the size is added. A 100 x 40
    // child with a centred pivot placed at (10, 20) gets (60, -40).
    child.anchoredPosition = {x + child.pivot.x * size.x, -y - (1.0f - child.pivot.y) * size.y};
    (void)parent;
}

}  // namespace

// Later sources override earlier ones: the rect, then a layout group or else a text, then the
// LayoutElement. A negative LayoutElement value means not set, so 0 is a real size, and each axis
// is overridden on its own.
Vector2 LayoutGroup::PreferredSizeOf(scene::GameObject& go)
{
    Vector2 size{};
    if (auto* rt = go.GetComponent<RectTransform>())
    {
        // An axis that does not stretch wants its sizeDelta, which holds even before the first layout.
        Rect r = rt->GetRect();
        size = {rt->anchorMin.x == rt->anchorMax.x ? rt->sizeDelta.x : r.width,
                rt->anchorMin.y == rt->anchorMax.y ? rt->sizeDelta.y : r.height};
    }
    if (auto* group = go.GetComponent<LayoutGroup>())
    {
        size = group->PreferredSize();
    }
    else if (auto* text = go.GetComponent<Text>())
    {
        size = text->Generate().preferredSize;
    }
    if (auto* le = go.GetComponent<LayoutElement>())
    {
        size.x = le->preferredWidth >= 0.0f ? le->preferredWidth : size.x;
        size.y = le->preferredHeight >= 0.0f ? le->preferredHeight : size.y;
    }
    return size;
}

// Lays the children in a row or column at their preferred sizes. With a left padding of 10,
// spacing 5 and widths 100 and 50, they start at x 10 and 115.
void LayoutGroup::ArrangeStack(bool horizontal)
{
    Rect r = GetGameObject().GetOrAddComponent<RectTransform>().GetRect();
    float x = paddingLeft;
    float y = paddingTop;
    for (RectTransform* c : LaidOutChildren(GetTransform()))
    {
        Vector2 s = PreferredSizeOf(c->GetGameObject());
        Place(*c, r, x, y, s);
        (horizontal ? x : y) += (horizontal ? s.x : s.y) + spacing;
    }
}

Vector2 LayoutGroup::StackSize(bool horizontal)
{
    // along: the sum of the children and the gaps between them; across: the widest child.
    float along = 0.0f;
    float across = 0.0f;
    auto children = LaidOutChildren(GetTransform());
    for (RectTransform* c : children)
    {
        Vector2 s = PreferredSizeOf(c->GetGameObject());
        along += horizontal ? s.x : s.y;
        across = std::max(across, horizontal ? s.y : s.x);
    }
    // The count is unsigned, so subtracting 1 from an empty list would wrap to a huge number.
    if (!children.empty())
    {
        along += spacing * static_cast<float>(children.size() - 1);
    }
    const Vector2 content = horizontal ? Vector2{along, across} : Vector2{across, along};
    return {content.x + paddingLeft + paddingRight, content.y + paddingTop + paddingBottom};
}

// Returns at least 1 whenever it is computed from the width, and a set count is used only when
// positive, so callers can divide by it.
int GridLayoutGroup::Columns() const
{
    if (columns > 0)
    {
        return columns;
    }
    const auto* rt = GetGameObject().GetComponent<RectTransform>();
    float width = rt != nullptr ? rt->GetRect().width - paddingLeft - paddingRight : 0.0f;
    float step = cellSize.x + cellSpacing.x;
    // The last column has no gap after it, so one gap is added to the width first. For 320
    // available, cells of 100 and gaps of 10, 330 / 110 gives 3 columns, where 320 / 110 would
    // give 2.
    return step > 0.0f ? std::max(1, static_cast<int>(std::floor((width + cellSpacing.x) / step))) : 1;
}

void GridLayoutGroup::Arrange()
{
    Rect r = GetGameObject().GetOrAddComponent<RectTransform>().GetRect();
    int cols = Columns();
    int i = 0;
    for (RectTransform* c : LaidOutChildren(GetTransform()))
    {
        int col = i % cols;
        int row = i / cols;
        Place(*c, r, paddingLeft + static_cast<float>(col) * (cellSize.x + cellSpacing.x),
              paddingTop + static_cast<float>(row) * (cellSize.y + cellSpacing.y), cellSize);
        ++i;
    }
}

Vector2 GridLayoutGroup::PreferredSize()
{
    auto n = static_cast<int>(LaidOutChildren(GetTransform()).size());
    int cols = Columns();
    // Rounds up: 7 children in 3 columns need 3 rows, and none need 0, which leaves only the
    // padding.
    int rows = (n + cols - 1) / cols;
    int shownCols = std::min(n, cols);
    auto span = [](int count, float cell, float gap)
    { return count > 0 ? static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap : 0.0f; };
    return {paddingLeft + paddingRight + span(shownCols, cellSize.x, cellSpacing.x),
            paddingTop + paddingBottom + span(rows, cellSize.y, cellSpacing.y)};
}

void ContentSizeFitter::Fit()
{
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    if (rt == nullptr)
    {
        return;
    }
    Vector2 want = LayoutGroup::PreferredSizeOf(GetGameObject());
    // A group's own size replaces the result above, so a LayoutElement on this same object does
    // not affect the fit.
    if (auto* group = GetGameObject().GetComponent<LayoutGroup>())
    {
        want = group->PreferredSize();
    }
    if (fitWidth)
    {
        // Axis 0 is the width and 1 the height.
        rt->SetSizeWithCurrentAnchors(0, want.x);
    }
    if (fitHeight)
    {
        rt->SetSizeWithCurrentAnchors(1, want.y);
    }
}

}  // namespace dm::engine::ui

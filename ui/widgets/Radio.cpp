/*
 * Applies one option index to a colour, a set of objects, a rectangle or a group of other radios.
 * Each Radio override stores the index before it looks for anything to change, so a member that
 * wakes after its group reapplies the group's choice. GetOptionCount reports how many indices have
 * a complete set of entries.
 */
#include "ui/widgets/Radio.h"

#include <algorithm>
#include <limits>

void RadioColor::Radio(int i)
{
    radioIndex = i;
    if (!graphic)
    {
        graphic = GetGameObject().GetComponent<dm::engine::ui::Graphic>();
    }
    auto* g = graphic.Get();
    if (g == nullptr)
    {
        return;
    }
    g->color = i >= 0 && static_cast<std::size_t>(i) < colors.size() ? colors[static_cast<std::size_t>(i)]
                                                                     : dm::engine::render::Color{1, 1, 1, 1};
    g->SetVerticesDirty();
}

void RadioGameObject::Radio(int i)
{
    radioIndex = i;
    const bool inList = i >= 0 && static_cast<std::size_t>(i) < gameObjects.size();
    // Stays null for an index outside the list, which then hides every listed object.
    dm::engine::scene::GameObject* chosen = inList ? gameObjects[static_cast<std::size_t>(i)].Get() : nullptr;
    for (std::size_t j = 0; j < gameObjects.size(); ++j)
    {
        dm::engine::scene::GameObject* go = gameObjects[j].Get();
        if (go == nullptr)
        {
            continue;
        }
        if (static_cast<int>(j) == i)
        {
            if (!go->ActiveSelf())
            {
                go->SetActive(true);
            }
        }
        else if (go->ActiveSelf() && go != chosen)
        {
            // The chosen test covers an object listed twice: with A, A, B and index 0, the second
            // A would otherwise switch off what the first had just shown.
            go->SetActive(false);
        }
    }
}

void RadioRectTransform::Radio(int i)
{
    radioIndex = i;
    if (!rectTransform)
    {
        rectTransform = GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    }
    auto* rt = rectTransform.Get();
    if (rt == nullptr)
    {
        return;
    }
    auto has = [i](const std::vector<dm::engine::render::Vector2>& list)
    { return i >= 0 && static_cast<std::size_t>(i) < list.size(); };
    // Negative indices are raised to 0 before the cast so that they do not wrap; has() still
    // rejects them, and a property whose list is too short keeps its value.
    const auto at = static_cast<std::size_t>(std::max(i, 0));
    if (useSizeDelta && has(sizeDelta))
    {
        rt->sizeDelta = sizeDelta[at];
    }
    if (useAnchorPos && has(anchorPosition))
    {
        rt->anchoredPosition = anchorPosition[at];
    }
    if (useOffset)
    {
        if (has(offsetMin))
        {
            rt->SetOffsetMin(offsetMin[at]);
        }
        if (has(offsetMax))
        {
            rt->SetOffsetMax(offsetMax[at]);
        }
    }
}

int RadioRectTransform::GetOptionCount() const
{
    if (!useAnchorPos && !useSizeDelta && !useOffset)
    {
        return 0;
    }
    // Starts at the int maximum so the final cast fits. Three anchor positions and two sizes, both
    // enabled, give 2 options.
    std::size_t limit = std::numeric_limits<int>::max();
    if (useAnchorPos)
    {
        limit = std::min(limit, anchorPosition.size());
    }
    if (useSizeDelta)
    {
        limit = std::min(limit, sizeDelta.size());
    }
    if (useOffset)
    {
        limit = std::min({limit, offsetMin.size(), offsetMax.size()});
    }
    return static_cast<int>(limit);
}

void RadioGroup::Radio(int i)
{
    radioIndex = i;
    for (auto& ref : radios)
    {
        RadioBase* r = ref.Get();
        // A group listed among its own members would otherwise call itself without end.
        if (r != nullptr && r != this)
        {
            r->Radio(i);
        }
    }
}

int RadioGroup::GetOptionCount() const
{
    int best = std::numeric_limits<int>::max();
    bool any = false;
    for (const auto& ref : radios)
    {
        const RadioBase* r = ref.Get();
        if (r != nullptr && r != this)
        {
            best = std::min(best, r->GetOptionCount());
            any = true;
        }
    }
    // Members with 4 and 2 options give 2, the range they all support; without a usable member the
    // count is 0, not the starting maximum.
    return any ? best : 0;
}

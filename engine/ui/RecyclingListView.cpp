/*
 * Shows a long list through a small set of row objects. Refresh does the work: it sizes the
 * content for the whole item count, finds the index range in view, moves rows outside it to a
 * pool, then fills the gaps from the pool or through createRow. JumpTo and Update move the content
 * through the ScrollRect and then call Refresh to bring the rows in line. shown_ maps item index
 * to row, and pool_ holds the deactivated rows.
 */
#include "engine/ui/RecyclingListView.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace dm::engine::ui
{

ScrollRect* RecyclingListView::Scroll() const
{
    return GetGameObject().GetComponent<ScrollRect>();
}

void RecyclingListView::SetItemCount(int count)
{
    itemCount_ = std::max(0, count);
    rebindAll_ = true;
    Refresh();
}

void RecyclingListView::RefreshAll()
{
    rebindAll_ = true;
    Refresh();
}

scene::GameObject* RecyclingListView::RowFor(int index) const
{
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second.Get();
}

void RecyclingListView::Refresh()
{
    ScrollRect* scroll = Scroll();
    RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    RectTransform* view = scroll != nullptr ? scroll->ViewRect() : nullptr;
    if (content == nullptr || view == nullptr)
    {
        return;
    }
    // The UI system lays this object out before its children: a viewport child takes its size from it
    // now, so a list filled before its first layout shows every row that fits in the first frame.
    if (view != GetGameObject().GetComponent<RectTransform>())
    {
        view->Layout();
    }
    int cols = std::max(1, columns);
    // Rounds up, so 7 items in 3 columns take 3 lines; the height then leaves out the spacing
    // after the last line.
    int lines = (itemCount_ + cols - 1) / cols;
    float step = Step();
    float height = lines > 0 ? static_cast<float>(lines) * step - spacing : 0.0f;
    content->anchorMin = {0.0f, 1.0f};
    content->anchorMax = {1.0f, 1.0f};
    content->pivot = {0.0f, 1.0f};
    content->sizeDelta = {0.0f, height};
    content->Layout();
    // Sets the position to itself to clamp it again, since a shorter list may have left it past
    // the end; the content must be laid out first, as the range comes from its rect.
    scroll->SetContentPosition(content->anchoredPosition);

    float top = content->anchoredPosition.y;
    float viewHeight = view->GetRect().height;
    // With step 110, top 230 and a 300 high view, first is 2 and last is 4, so one column shows
    // items 2 to 4.
    int first = step > 0.0f ? static_cast<int>(std::floor(top / step)) : 0;
    int last = step > 0.0f ? static_cast<int>(std::floor((top + viewHeight) / step)) : 0;
    int firstItem = std::max(0, first * cols);
    int endItem = std::min(itemCount_, (last + 1) * cols);

    // Rows are released before new ones are placed, so those that just left the view can be reused
    // in this same pass.
    for (auto it = shown_.begin(); it != shown_.end();)
    {
        if (it->first < firstItem || it->first >= endItem || !it->second)
        {
            if (scene::GameObject* row = it->second.Get())
            {
                row->SetActive(false);
                pool_.push_back(it->second);
            }
            it = shown_.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (int i = firstItem; i < endItem; ++i)
    {
        bool fresh = false;
        auto it = shown_.find(i);
        if (it == shown_.end())
        {
            scene::GameObject* row = nullptr;
            while (row == nullptr && !pool_.empty())
            {
                row = pool_.back().Get();
                pool_.pop_back();
            }
            if (row == nullptr && createRow)
            {
                row = createRow(content->GetTransform());
                created_ += row != nullptr ? 1 : 0;
            }
            if (row == nullptr)
            {
                // Without a row, the remaining items are left unplaced until a later Refresh tries
                // again.
                break;
            }
            row->SetActive(true);
            it = shown_.emplace(i, row).first;
            fresh = true;
        }
        scene::GameObject* row = it->second.Get();
        auto& rt = row->GetOrAddComponent<RectTransform>();
        rt.anchorMin = {0.0f, 1.0f};
        rt.anchorMax = {0.0f, 1.0f};
        rt.sizeDelta = cellSize;
        float x = static_cast<float>(i % cols) * (cellSize.x + spacing);
        float y = static_cast<float>(i / cols) * step;
        // Turns the cell's top-left into the pivot's place: in one column, item 2 at step 110 with
        // a 100 high cell and pivot 0.5 gets y -270.
        rt.anchoredPosition = {x + rt.pivot.x * cellSize.x, -y - (1.0f - rt.pivot.y) * cellSize.y};
        if ((fresh || rebindAll_) && updateContent)
        {
            updateContent(*row, i);
        }
    }
    // The early return above skips this, so a rebind asked for before the content exists stays
    // pending.
    rebindAll_ = false;
}

float RecyclingListView::TargetFor(int index, bool centre) const
{
    int cols = std::max(1, columns);
    float y = static_cast<float>(std::clamp(index, 0, std::max(0, itemCount_ - 1)) / cols) * Step();
    if (centre)
    {
        ScrollRect* scroll = Scroll();
        RectTransform* view = scroll != nullptr ? scroll->ViewRect() : nullptr;
        float vh = view != nullptr ? view->GetRect().height : 0.0f;
        // Can fall below 0 for early items; the clamp in SetContentPosition deals with that.
        y -= (vh - cellSize.y) * 0.5f;
    }
    return y;
}

void RecyclingListView::JumpTo(int index, bool centre)
{
    scrolling_ = false;
    if (ScrollRect* scroll = Scroll(); scroll != nullptr && scroll->content)
    {
        scroll->SetContentPosition({scroll->content->anchoredPosition.x, TargetFor(index, centre)});
    }
    Refresh();
}

void RecyclingListView::ScrollTo(int index, float duration, bool linear, bool centre)
{
    ScrollRect* scroll = Scroll();
    // A zero duration jumps instead, which also keeps Update from dividing by zero.
    if (duration <= 0.0f || scroll == nullptr || !scroll->content)
    {
        JumpTo(index, centre);
        return;
    }
    scrolling_ = true;
    linear_ = linear;
    from_ = scroll->content->anchoredPosition.y;
    to_ = TargetFor(index, centre);
    elapsed_ = 0.0f;
    duration_ = duration;
}

void RecyclingListView::Update()
{
    ScrollRect* scroll = Scroll();
    if (!scrolling_ || scroll == nullptr || !scroll->content)
    {
        return;
    }
    elapsed_ += GetWorld().Time().unscaledDeltaTime;
    float t = std::min(1.0f, elapsed_ / duration_);
    // Cubic ease-out: halfway through the time, k is already 0.875.
    float k = linear_ ? t : 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    scroll->SetContentPosition({scroll->content->anchoredPosition.x, from_ + (to_ - from_) * k});
    scrolling_ = t < 1.0f;
    Refresh();
}

}  // namespace dm::engine::ui

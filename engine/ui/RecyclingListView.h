#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <map>
#include <vector>

namespace dm::engine::scene
{
class GameObject;
class Transform;
}  // namespace dm::engine::scene

namespace dm::engine::ui
{

class ScrollRect;

/// A list (or grid, with `columns` > 1) of `itemCount` rows over a ScrollRect on the same object, that
/// keeps only the rows in view (plus one line) and reuses them while scrolling. `createRow` makes a new
/// row under the content; `updateContent` fills a row for an item index.
class RecyclingListView : public scene::Component
{
public:
    Vector2 cellSize{100.0f, 100.0f};
    float spacing = 0.0f;
    int columns = 1;
    std::function<scene::GameObject*(scene::Transform& content)> createRow;
    std::function<void(scene::GameObject& row, int index)> updateContent;

    void SetItemCount(int count);
    int ItemCount() const { return itemCount_; }
    /// Rebinds every shown row (after the items changed).
    void RefreshAll();
    /// Brings `index` into view at once: to the top, or to the middle with `centre`.
    void JumpTo(int index, bool centre = false);
    /// Moves there over `duration` seconds of unscaled time, linearly or easing out.
    void ScrollTo(int index, float duration, bool linear = false, bool centre = false);
    bool IsScrolling() const { return scrolling_; }

    /// Places and binds rows for the current scroll position; the UI system calls it before layout.
    void Refresh();
    /// Rows made so far (shown and pooled).
    std::size_t RowsCreated() const { return created_; }
    std::size_t RowsShown() const { return shown_.size(); }
    /// The row showing `index`, or null when it is out of view.
    scene::GameObject* RowFor(int index) const;

protected:
    void Update() override;

private:
    ScrollRect* Scroll() const;
    float TargetFor(int index, bool centre) const;
    float Step() const { return cellSize.y + spacing; }

    int itemCount_ = 0;
    std::map<int, scene::Ref<scene::GameObject>> shown_;
    std::vector<scene::Ref<scene::GameObject>> pool_;
    std::size_t created_ = 0;
    bool rebindAll_ = false;
    bool scrolling_ = false;
    bool linear_ = false;
    float from_ = 0.0f;
    float to_ = 0.0f;
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
};

}  // namespace dm::engine::ui

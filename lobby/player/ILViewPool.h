#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include "core/pools/ILObject.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "ui/windows/WindowManager.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// The pool of one kind of list row or cell of the player's dialogs: the last one given back is taken
/// first, and at most `kMax` wait. `Give` cleans the object first. Main thread only.
template <class T>
class ILViewPool
{
public:
    static constexpr std::size_t kMax = 128;

    static std::shared_ptr<T> Take()
    {
        auto& stack = Stack();
        if (stack.empty())
        {
            return std::make_shared<T>();
        }
        std::shared_ptr<T> last = std::move(stack.back());
        stack.pop_back();
        return last;
    }
    static void Give(const std::shared_ptr<T>& obj)
    {
        if (!obj)
        {
            return;
        }
        obj->Cleanup();
        auto& stack = Stack();
        if (stack.size() < kMax && std::find(stack.begin(), stack.end(), obj) == stack.end())
        {
            stack.push_back(obj);
        }
    }
    static std::size_t Count() { return Stack().size(); }

private:
    static std::vector<std::shared_ptr<T>>& Stack()
    {
        static std::vector<std::shared_ptr<T>> stack;
        return stack;
    }
};

/// A cell of a pick-one grid of the player's dialogs: its object, its selection frame and its press,
/// which reports the cell's entry index.
class ILPickCell : public Quillmere::Core::ILObject
{
public:
    using Click = std::function<void(int index)>;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
    dm::engine::scene::Ref<dm::engine::ui::Image> select;
    dm::engine::scene::Ref<dm::engine::ui::Button> onClick;
    int index = -1;

    void SetShow(bool show) { MonoUtils::SetActive(view.Get(), show); }
    void SetSelectShow(bool selected)
    {
        if (auto* frame = select.Get())
        {
            MonoUtils::SetActive(&frame->GetGameObject(), selected);
        }
    }
    /// Reports the cell's index to the dialog.
    virtual void ClickHandle()
    {
        if (click_)
        {
            click_(index);
        }
    }
    void Cleanup() override
    {
        ExtensionUtil::RemoveClickEvent(onClick.Get(),
                                        ExtensionUtil::ClickCallback::Bind<&ILPickCell::ClickHandle>(this));
        view = nullptr;
        select = nullptr;
        onClick = nullptr;
        click_ = {};
        index = -1;
        ILObject::Cleanup();
    }

protected:
    /// Binds the cell, its frame at `selectPath` and its press at `buttonPath`; a press reports to `click`.
    void Bind(dm::engine::scene::GameObject& cell, std::string_view selectPath, std::string_view buttonPath,
              Click click)
    {
        view = &cell;
        auto& t = cell.GetTransform();
        select = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, selectPath);
        onClick = ExtensionUtil::GetButton(t, buttonPath);
        if (click)
        {
            click_ = std::move(click);
            ExtensionUtil::AddClickEvent(onClick.Get(),
                                         ExtensionUtil::ClickCallback::Bind<&ILPickCell::ClickHandle>(this));
        }
    }

private:
    Click click_;
};

/// One row of `Count` pooled cells of the player's grids: the row object's children "cell0" onwards,
/// cell i of row r showing entry r × Count + i. `Cell` has `Click`, `Init(object, click)`,
/// `SetData(entry, index)`, `SetShow(bool)` and `SetSelectShow(bool)`.
template <class Cell, int Count>
class ILCellRow : public Quillmere::Core::ILObject
{
public:
    static constexpr int ICON_COUNT = Count;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> row;
    std::vector<std::shared_ptr<Cell>> cells;

    /// Takes a cell from its pool for each child the row has.
    void Init(dm::engine::scene::GameObject& rowObject, const typename Cell::Click& click)
    {
        row = &rowObject;
        for (int i = 0; i < Count; ++i)
        {
            auto* child = rowObject.GetTransform().Find("cell" + std::to_string(i));
            if (child == nullptr)
            {
                break;
            }
            auto cell = ILViewPool<Cell>::Take();
            cell->Init(child->GetGameObject(), click);
            cells.push_back(std::move(cell));
        }
    }
    /// Cells past the entries are hidden.
    template <class Entries>
    void SetData(const Entries& entries, int rowIndex)
    {
        for (std::size_t i = 0; i < cells.size(); ++i)
        {
            const std::size_t k = static_cast<std::size_t>(rowIndex) * Count + i;
            cells[i]->SetShow(k < entries.size());
            if (k < entries.size())
            {
                cells[i]->SetData(entries[k], static_cast<int>(k));
            }
        }
    }
    void SetSelectShow(int cell, bool selected)
    {
        if (cell >= 0 && cell < static_cast<int>(cells.size()))
        {
            cells[static_cast<std::size_t>(cell)]->SetSelectShow(selected);
        }
    }
    /// The cells go back to their pool.
    void Cleanup() override
    {
        for (const auto& cell : cells)
        {
            ILViewPool<Cell>::Give(cell);
        }
        cells.clear();
        row = nullptr;
        ILObject::Cleanup();
    }
    void Destroy() { Cleanup(); }
};

/// The rows a grid dialog made: list items copied from a row panel under the list's content, each
/// holding a pooled row object. Main thread.
template <class Row>
class ILGridRows
{
public:
    /// Row `r` made (its item copied from `panel` under `content`, `step` below the one before) and
    /// shown; null when no item can be made.
    Row* Ensure(std::size_t r, dm::engine::scene::GameObject* content, std::string_view panel, float step,
                const typename Row::Click& click)
    {
        while (items_.size() <= r)
        {
            auto* item =
                content != nullptr && WindowManager::IsInited() && WindowManager::Services().templates
                    ? WindowManager::Services().templates->Instantiate("Panel/" + std::string(panel),
                                                                       &content->GetTransform())
                    : nullptr;
            if (item == nullptr)
            {
                return nullptr;
            }
            item->SetName("item_" + std::to_string(items_.size()));
            if (auto* placed = item->GetComponent<dm::engine::ui::RectTransform>())
            {
                placed->anchoredPosition.y -= static_cast<float>(items_.size()) * step;
            }
            items_.emplace_back(item);
            rows_.emplace_back();
        }
        auto* item = items_[r].Get();
        if (item == nullptr)
        {
            return nullptr;
        }
        if (!rows_[r])
        {
            rows_[r] = ILViewPool<Row>::Take();
            rows_[r]->Init(*item, click);
        }
        MonoUtils::SetActive(item, true);
        return rows_[r].get();
    }
    /// Rows from `shown` on are hidden.
    void HideFrom(std::size_t shown)
    {
        for (std::size_t r = shown; r < items_.size(); ++r)
        {
            MonoUtils::SetActive(items_[r].Get(), false);
        }
        shown_ = shown;
    }
    void SetShown(std::size_t shown) { shown_ = shown; }
    std::size_t Shown() const { return shown_; }
    /// The selection frame of entry `index` (cell index % Count of row index / Count) on or off.
    void SelectShow(int index, bool selected)
    {
        if (Row* row = index >= 0 ? At(index / Row::ICON_COUNT) : nullptr)
        {
            row->SetSelectShow(index % Row::ICON_COUNT, selected);
        }
    }
    /// The frame moved from entry `last` (none when negative) to entry `now`, which `last` then names.
    void MoveSelection(int& last, int now)
    {
        SelectShow(now, true);
        if (last >= 0 && last != now)
        {
            SelectShow(last, false);
        }
        last = now;
    }
    /// The row of a shown line, or null.
    Row* At(int r) const
    {
        return r >= 0 && static_cast<std::size_t>(r) < shown_ && static_cast<std::size_t>(r) < rows_.size()
                   ? rows_[static_cast<std::size_t>(r)].get()
                   : nullptr;
    }
    /// Every row back to its pool, last to first; the items go with the window.
    void Release()
    {
        for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
        {
            ILViewPool<Row>::Give(*it);
        }
        rows_.clear();
        items_.clear();
        shown_ = 0;
    }

private:
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> items_;
    std::vector<std::shared_ptr<Row>> rows_;
    std::size_t shown_ = 0;
};

}  // namespace Quillmere::UI

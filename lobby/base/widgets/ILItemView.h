#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "core/pools/ILObject.h"

#include "lobby/base/widgets/ILEquipCells.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ILItemCfg;

namespace Quillmere::UI
{

struct IntIntKeyValue;

/// A plain item cell: quality frame, icon and an amount that always shows ("X" and the short number, X0
/// included); its quality frame opens the item tip and, with a click action, calls it with the item id.
/// Main thread.
class ILItemView : public Quillmere::Core::ILObject
{
public:
    using ClickHandle = std::function<void(std::int32_t itemId)>;

    void Init(dm::engine::scene::GameObject& cell, ClickHandle click = {});
    void SetData(std::int32_t itemId, std::int32_t amount);
    void SetNum(std::int32_t amount);
    void SetNumTextEmpty();
    void SetShow(bool show);
    void OnClickQuality();
    void Cleanup() override;
    void Destroy() { Cleanup(); }

    std::int32_t itemId = 0;
    /// What the cell shows, for tests and pictures.
    std::string Amount() const;
    std::string IconName() const;
    std::string QualityName() const;
    bool Shown() const;

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
    dm::engine::scene::Ref<dm::engine::ui::Image> quality;
    dm::engine::scene::Ref<dm::engine::ui::Image> icon;
    dm::engine::scene::Ref<dm::engine::ui::Text> numtxt;
    ClickHandle _clickHandle;
};

/// A row of four plain item cells, one on each of the row's first four children; a fill shows entry
/// rowIndex × 4 + i in cell i and hides the cells past the list. Main thread.
class ILItemListView : public Quillmere::Core::ILObject
{
public:
    static constexpr std::int32_t ICON_COUNT = 4;

    void Init(dm::engine::scene::GameObject& row, ILItemView::ClickHandle click = {});
    /// The items with the counts held.
    void SetData(const std::vector<const ILItemCfg*>& items, std::int32_t rowIndex);
    /// The items with the amounts given.
    void SetData(const std::vector<IntIntKeyValue>& pairs, std::int32_t rowIndex);
    void Cleanup() override;

    /// The rows for `entries` entries under `parent`, made from the row panel `panel` as needed; each row
    /// is bound to its view in `views` once, without a click action. Rows past the entries are hidden.
    static std::vector<ILItemListView*> Rows(dm::engine::scene::GameObject* parent, std::string_view panel,
                                             std::size_t entries, EquipCells::Cells& made,
                                             std::vector<std::unique_ptr<ILItemListView>>& views);
    /// Gives every row view back, last first.
    static void Release(std::vector<std::unique_ptr<ILItemListView>>& views);

    const std::vector<std::unique_ptr<ILItemView>>& Cells() const { return itemListView; }

private:
    template <class Fill>
    void Slice(std::size_t entries, std::int32_t rowIndex, Fill fill);

    std::vector<std::unique_ptr<ILItemView>> itemListView;
};

}  // namespace Quillmere::UI

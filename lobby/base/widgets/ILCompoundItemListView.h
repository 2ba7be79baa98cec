#pragma once

#include "engine/scene/GameObject.h"

#include "core/pools/ILObject.h"

#include "lobby/base/widgets/ILCompoundItemView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct ILItemCfg;

namespace Quillmere::UI
{

/// A row of eight item cells on the row's first eight children: a fill shows entry rowIndex × 8 + i in
/// cell i, without an amount, and hides the cells past the list. Main thread.
class ILCompoundItemListView : public Quillmere::Core::ILObject
{
public:
    static constexpr std::int32_t ICON_COUNT = 8;

    /// The click action is kept for the row's callers' sake; each cell's frame opens its item's tip.
    void Init(dm::engine::scene::GameObject& row, std::function<void(std::int32_t)> click = {});
    void SetData(const std::vector<const ILItemCfg*>& items, std::int32_t rowIndex);
    void Cleanup() override;
    void Destroy() { Cleanup(); }

    const std::vector<std::unique_ptr<ILCompoundItemView>>& Cells() const
    {
        return ILCompoundItemListViewList;
    }

private:
    std::vector<std::unique_ptr<ILCompoundItemView>> ILCompoundItemListViewList;
};

}  // namespace Quillmere::UI

#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include "core/pools/ILObject.h"

#include "lobby/base/widgets/ILCompoundItemView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quillmere::UI
{

struct ILDropData;
struct IntIntKeyValue;

/// A row of item cells, one bound to each child of the row, filled from a list of pairs, item ids or
/// drop rows; a sliced fill shows entry rowIndex × rowSize + i in cell i and hides the cells past the
/// list. Main thread.
class ILCompoundItemGroupView : public Quillmere::Core::ILObject
{
public:
    void Init(dm::engine::scene::GameObject& row);
    /// Cell i shows the key of pair i (no amount); children past the pairs are hidden.
    void SetReward(const std::vector<IntIntKeyValue>& pairs);
    void SetReward(const std::vector<IntIntKeyValue>& pairs, std::int32_t rowIndex, std::int32_t rowSize,
                   bool showCount);
    void SetReward(const std::vector<std::int32_t>& itemIds, std::int32_t rowIndex, std::int32_t rowSize);
    void SetReward(const std::vector<ILDropData>& drops, std::int32_t rowIndex, std::int32_t rowSize);
    void Cleanup() override;

    const std::vector<std::unique_ptr<ILCompoundItemView>>& Cells() const { return rewards; }
    std::size_t ShownCells() const;

private:
    /// Calls `fill(cell, entry)` for each shown cell of the slice and shows or hides the children.
    template <class Fill>
    void Slice(std::size_t entries, std::int32_t rowIndex, std::int32_t rowSize, Fill fill);
    void ShowChild(std::size_t i, bool shown);

    dm::engine::scene::Ref<dm::engine::scene::GameObject> group;
    std::vector<std::unique_ptr<ILCompoundItemView>> rewards;
};

}  // namespace Quillmere::UI

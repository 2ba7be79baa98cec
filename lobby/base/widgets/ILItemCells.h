#pragma once

#include "engine/scene/GameObject.h"

#include "lobby/base/widgets/ILCompoundItemView.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// Item cells copied from one panel under a parent as a list needs them and kept between fills. Main
/// thread.
class ILItemCells
{
public:
    /// Cells copied from `panel` (a window-relative path), scaled by `scale`.
    explicit ILItemCells(std::string_view panel, float scale = 1.0f) : panel_(panel), scale_(scale) {}

    /// Shows the first `n` cells, made under `parent` as needed, and hides the rest; the number shown,
    /// fewer than `n` when a cell cannot be made.
    std::size_t Show(dm::engine::scene::GameObject* parent, std::size_t n);
    ILCompoundItemView& operator[](std::size_t i) { return *views_[i]; }
    const std::vector<std::unique_ptr<ILCompoundItemView>>& Views() const { return views_; }
    /// How many cells are shown.
    std::size_t Shown() const;
    /// Every cell's view cleaned up and let go; the cells go with their parent.
    void Cleanup();

private:
    std::string panel_;
    float scale_ = 1.0f;
    std::vector<std::unique_ptr<ILCompoundItemView>> views_;
};

}  // namespace Quillmere::UI

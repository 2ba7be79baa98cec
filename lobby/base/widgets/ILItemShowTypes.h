#pragma once

#include "lobby/base/widgets/ILCompoundItemView.h"

#include <cstdint>

namespace Quillmere::UI
{

/// An item cell's show type as ILCompoundItemView::ShowItem takes it: pieces show without their bar.
inline constexpr std::int32_t kHideDebrisProgress =
    static_cast<std::int32_t>(ILCompoundItemViewShowType::HideDebrisProgress);

}  // namespace Quillmere::UI

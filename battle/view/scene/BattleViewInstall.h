#pragma once

#include "battle/view/scene/BattleView.h"

#include <memory>

namespace GamePlay
{

class BattleContext;

/// Puts the battle's views in (a LocalMatchDef installer), framing for pictures of that size.
void InstallBattleView(BattleContext& context, std::shared_ptr<const ViewArt> art,
                       int width = BattleView::kFrameWidth, int height = BattleView::kFrameHeight);

}  // namespace GamePlay

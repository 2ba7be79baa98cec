#pragma once

#include "tests/peers/game/GameStore.h"

#include <span>

namespace dm::tests::peers::game
{

/// The store's schema, oldest step first. A later answer that needs a column or a table adds a step
/// at the end; a step once released is never edited, so every store file can be brought up to date.
std::span<const GameStore::Migration> Migrations();

}  // namespace dm::tests::peers::game

#pragma once

#include "tests/peers/game/AnswerTable.h"

namespace dm::tests::peers::game
{

/// Log-in road and session: route (164 -> 182), gate log-in (164 -> 165), the role (167 -> 168), the
/// server clock (291 -> 292), log-out (405 -> 406).
void AddSessionAnswers(AnswerTable& table);
/// The operator console: add an item (253 -> 254), add a list (423 -> 424), move the breakthrough
/// progress (425 -> 426), reset the challenge (462 -> 463).
void AddOperatorAnswers(AnswerTable& table);
/// Shops: buy a commodity (377 -> 378).
void AddShopAnswers(AnswerTable& table);

}  // namespace dm::tests::peers::game

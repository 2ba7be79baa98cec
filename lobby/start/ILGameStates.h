#pragma once

// The battle state is the battle entry's own (lobby/match).
#include "lobby/match/ILBattleState.h"

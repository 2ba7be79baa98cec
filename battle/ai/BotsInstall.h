#pragma once

namespace GamePlay
{

class Actor;
class BattleContext;
class PlayerAI;

/// Puts the bots into a battle, once per battle context before its world is made:
/// - every bot hero gets its brain when the player control initialises the heroes (wrapping the
///   initPlayer factory registered before this call, which still runs first);
/// - the brains' frame hook runs at the start of each logic step (PreStep 20, "ai.botBrains"), after
///   the level's path searches of the previous step were answered, in the player list's order;
/// - the level re-plans bot paths through BotPathing;
/// - the strength modifiers go at the tear-down (DestroyManager 10, "AIModifierMgr");
/// - the bots' states and targets join the world hash ("ai.bots").
void InstallBots(BattleContext& context);

/// Whether InstallBots put the bots into this battle.
bool BotsInstalled(BattleContext& context);

/// The brain of a bot hero: made, its path settings and difficulty set. Used by InstallBots; tests
/// call it on heroes of their own.
PlayerAI& AddBotBrain(Actor& hero);

/// The hero's brain, or none.
PlayerAI* BrainOf(Actor& hero);

}  // namespace GamePlay

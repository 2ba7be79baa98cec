#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Quillmere::Core
{

/// What the condition handlers ask of the feature systems. Each feature system fills its slots in its
/// Init (the breakthrough, league and challenge systems), so the handlers need not know them; an empty
/// slot answers "not reached", as before any progress has arrived. Main thread.
struct ConditionFacts
{
    /// State of a challenge chapter or stage: 2 is passed.
    static constexpr int PASS = 2;

    /// A breakthrough level (chapter, level; normal or hard) is unlocked.
    static inline std::function<bool(int chapter, int level, bool hard)> breakthroughLevelUnlocked;
    /// A breakthrough chapter number is passed.
    static inline std::function<bool(int chapter, bool hard)> breakthroughChapterPassed;
    static inline std::function<int()> leagueDan;
    static inline std::function<int()> leagueTrophy;
    /// A challenge chapter's state, none when it does not exist.
    static inline std::function<std::optional<int>(int chapter)> challengeChapterState;
    /// A challenge chapter's stage states in order, none when the chapter has no stage list.
    static inline std::function<std::optional<std::vector<int>>(int chapter)> challengeStageStates;

    static void Clear()
    {
        breakthroughLevelUnlocked = {};
        breakthroughChapterPassed = {};
        leagueDan = {};
        leagueTrophy = {};
        challengeChapterState = {};
        challengeStageStates = {};
    }
};

}  // namespace Quillmere::Core

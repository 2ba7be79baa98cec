/*
 * Hands the badge its count, read from ILChallengeSystem, and the list of events it listens to.
 */
#include "lobby/challenge/ILChallengeStarReddot.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/challenge/ILChallengeSystem.h"

namespace Quillmere::UI
{

using Quillmere::Define::ILEventDefine;

namespace
{

constexpr std::string_view kEvents[] = {ILEventDefine::RECIVE_ALL_PREDATA,
                                        ChallengeEvents::UPDATE_CHALLENGE_DATA,
                                        ChallengeEvents::UPDATE_RE_CHALLENGE_STAR_REWARD};

// Reads stored chest states without recomputing them, so they must be refreshed before an event in
// kEvents is published.
int Count()
{
    return ILChallengeSystem::Instance()->CountOpenStarChests();
}

}  // namespace

template <>
ILChallengeStarReddot::ILBadge()
    : ILCountedReddot(kId, ChallengeEvents::UPDATE_CHALLENGE_REDDOT, kEvents, &Count)
{
}

}  // namespace Quillmere::UI

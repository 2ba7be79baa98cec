#include "core/events/EventDefine.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/ContentFaults.h"
#include "battle/level/LevelManager.h"
#include "battle/match/BreakthroughMatch.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchServices.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace GamePlay::World
{

namespace
{

// Frames the opening (level load, wipes, "ready", "go") and the tutorial's guide may take before play.
constexpr int kOpeningFrames = 15 * 60;
// Frames the exit task may take after the end.
constexpr int kExitFrames = 15 * 10;

// What a result event's list is, by its place (only the breakthrough's event carries lists).
std::string ListName(std::string_view event, std::size_t i)
{
    static constexpr std::string_view kBreakthrough[] = {"map-event drops", "monster drops",
                                                         "lucky-wheel items", "the hero"};
    if (event == BattleConst::BATTLE_BREAKTHROUGH_RESULT_EVENT && i < std::size(kBreakthrough))
    {
        return std::string(kBreakthrough[i]);
    }
    return "list " + std::to_string(i);
}

std::string Describe(const std::any& item)
{
    if (const auto* list = std::any_cast<std::shared_ptr<VerifyList>>(&item))
    {
        std::string text;
        if (*list)
        {
            for (const auto& r : **list)
            {
                text += " " + std::to_string(r->VerifyId) + "[";
                for (std::size_t i = 0; i < r->items.size(); ++i)
                {
                    text += (i == 0 ? "" : ",") + std::to_string(r->items[i]->key) + "x" +
                            std::to_string(r->items[i]->value);
                }
                text += "]";
            }
        }
        return text.empty() ? " none" : text;
    }
    if (const auto* items = std::any_cast<std::shared_ptr<ItemList>>(&item))
    {
        std::string text;
        if (*items)
        {
            for (const IntKeyValue& i : **items)
            {
                text += " " + std::to_string(i.key) + "x" + std::to_string(i.value);
            }
        }
        return text.empty() ? " none" : text;
    }
    if (const auto* hero = std::any_cast<Actor*>(&item))
    {
        return *hero != nullptr ? " " + std::to_string((*hero)->guid) : std::string(" none");
    }
    return " ?";
}

}  // namespace

bool LocalMatch::TryAgain()
{
    if (!prepared_ || !pveEvent_ || pveEvent_->type != BattleConst::BATTLE_CHALLENGE_RESULT_EVENT ||
        World() == nullptr)
    {
        return false;
    }
    pveEvent_.reset();
    pveResult_ = 0;
    pveRows_.clear();
    // The new attempt counts its own steps.
    runHeld_ = false;
    replaying_ = true;
    context_.Slot<MatchEvents>().Publish(Quillmere::Define::EventDefine::CHALLENGE_MATCH_TRY_AGAIN_EVENT);
    return true;
}

LocalMatchResult LocalMatch::Run(const std::function<void(std::int32_t, std::uint64_t)>& onStep)
{
    return Play({}, onStep);
}

LocalMatchResult LocalMatch::Run(const std::function<void(std::int32_t)>& onStep)
{
    return Play(onStep, {});
}

LocalMatchResult LocalMatch::Play(const std::function<void(std::int32_t)>& onStep,
                                  const std::function<void(std::int32_t, std::uint64_t)>& onHashedStep)
{
    LocalMatchResult result;
    if (!prepared_)
    {
        result.error = "the match was not prepared";
        return result;
    }
    const std::int64_t cap = def_.maxSteps > 0 ? def_.maxSteps : kSafetySteps;
    // The trial's player leaves after its own steps; a cap below them cuts it as it cuts any match, so a
    // short run is the trial's start and not its end (the end writes the match record).
    const std::int64_t trial = def_.trialSteps > 0 ? def_.trialSteps : 15 * 60;
    const bool isTrial = def_.match == MatchDefinition::HeroTrial;
    if (!runHeld_)
    {
        runSteps_ = 0;
        runLastFrame_ = -1;
    }
    runHeld_ = false;
    std::int32_t& lastFrame = runLastFrame_;
    std::int64_t& steps = runSteps_;
    // Counted in logic steps of battle time, so a windowed run's many frames per step do not count more.
    double idleFrames = 0.0;
    double frameSteps = 1.0;
    while (true)
    {
        GameWorld* world = World();
        if (world == nullptr && replaying_ && idleFrames <= static_cast<double>(kOpeningFrames))
        {
            // The level's new world is made by the replay task in the coming frames.
            loop_.Frame();
            idleFrames += 1.0;
            continue;
        }
        replaying_ = false;
        if (world == nullptr)
        {
            if (pveEvent_ || (endEvent_ && endEvent_->type == BattleConst::BATTLE_RESUTLE_PVP_QUIT_EVENT))
            {
                // The runner left the battle itself: a hero trial with its result, a quit from the pause
                // dialog with its quit event.
                result.ended = true;
                break;
            }
            LevelManager* levels = LevelManager::Instance();
            result.error = levels != nullptr && levels->lastError()
                               ? "the level did not load: " + levels->lastError()->ToString()
                               : "the match was quit before its end";
            break;
        }
        if (!modeEvent_.empty() || (pveEvent_ && pveEvent_->type != BattleConst::BATTLE_PVE_QUIT_EVENT))
        {
            result.ended = true;
            break;
        }
        if (isTrial && steps >= trial)
        {
            LeaveTrial();
            if (World() != nullptr && !pveEvent_)
            {
                result.error = "the hero trial did not end through its quit box";
                break;
            }
            continue;
        }
        if (steps >= cap)
        {
            if (def_.maxSteps <= 0)
            {
                // Nobody asked for a cap: a match its rules never end has no result to give.
                result.error = "the match did not end by its rules within " + std::to_string(cap) + " steps";
            }
            break;
        }
        if (def_.hold && def_.hold())
        {
            runHeld_ = true;
            result.held = true;
            result.steps = static_cast<std::int32_t>(steps);
            return result;
        }
        if (idleFrames > static_cast<double>(kOpeningFrames))
        {
            result.error = steps == 0 ? "the match did not start (the world was never started)"
                                      : "the battle stood still for " + std::to_string(kOpeningFrames) +
                                            " frames (a dialog nobody answers?)";
            break;
        }
        if (def_.nextFrame)
        {
            const std::optional<double> seconds = def_.nextFrame();
            if (!seconds)
            {
                // The application quits the match: the runner writes its record and its quit result.
                context_.Slot<MatchLifecycle>().Quit();
                result.left = true;
                break;
            }
            clock_.SetFrameStep(std::max(*seconds, 0.0));
            frameSteps = std::max(*seconds, 0.0) / static_cast<double>(kStep);
        }
        loop_.Frame();
        world = World();
        if (world == nullptr)
        {
            continue;
        }
        const std::int32_t frame = world->frame();
        if (frame == lastFrame)
        {
            // A person answering a dialog that paused the battle is not a battle standing still.
            if (!def_.nextFrame || !BattleManager::instance()->IsState(BattleState::Paused))
            {
                idleFrames += frameSteps;
            }
            continue;
        }
        // A level's world is readied at frame 0 before it steps: that is no step (the first is shown).
        const bool readied = frame == 0;
        lastFrame = frame;
        if (readied)
        {
            idleFrames += frameSteps;
        }
        else
        {
            idleFrames = 0.0;
            steps += 1;
        }
        if (readied && steps > 0)
        {
            continue;
        }
        // A PvE run counts its steps over all its levels.
        const auto at = pve_ ? static_cast<std::int32_t>(steps) : frame;
        if (onStep)
        {
            onStep(at);
        }
        if (onHashedStep)
        {
            onHashedStep(at, world->StateHash());
        }
    }
    result.steps = static_cast<std::int32_t>(steps);
    result.hash = lastHash_;
    result.rows = pveRows_;
    if (GameWorld* world = World())
    {
        result.hash = world->StateHash();
        if (!pve_)
        {
            result.steps = world->frame();
        }
        if (!pve_ || !pveEvent_)
        {
            result.rows = Rows();
        }
    }
    if (endEvent_)
    {
        result.resultEvent = endEvent_->type;
        result.resultArray = endEvent_->intdatas;
    }
    result.modeEvent = modeEvent_;
    if (pveEvent_)
    {
        result.pveEvent = pveEvent_->type;
        result.pveEventData = pveEvent_;
        result.resultArray = pveEvent_->intdatas;
        result.intdata = pveEvent_->intdata;
        result.longdata = pveEvent_->longdata;
        result.booldata = pveEvent_->booldata;
        for (std::size_t i = 0; i < pveEvent_->datas.size(); ++i)
        {
            result.details.push_back(ListName(pveEvent_->type, i) + ":" + Describe(pveEvent_->datas[i]));
        }
        if (!pveEvent_->longdatas.empty())
        {
            std::string text = "longdatas";
            for (const std::int64_t v : pveEvent_->longdatas)
            {
                text += " " + std::to_string(v);
            }
            result.details.push_back(text);
        }
        result.resultType = pveResult_;
    }
    if (const ContentFaults* faults = context_.FindSlot<ContentFaults>())
    {
        result.refused = faults->Notes();
    }
    // The battle is left through the exit task, now or when its owner closes the result.
    if (def_.leaveAtEnd)
    {
        Leave();
    }
    return result;
}

void LocalMatch::Leave(bool disconnected)
{
    if (World() != nullptr)
    {
        BattleManager::instance()->QuitMatch(disconnected);
    }
    // Without a battle scene the session's tear-down leaves the arena to its host.
    if (LevelManager* levels = LevelManager::Instance();
        levels != nullptr && levels->currentLevel.Get() != nullptr)
    {
        levels->UnloadCurrentLevel();
    }
    for (int i = 0; i < kExitFrames && !BattleManager::instance()->IsState(BattleState::None); ++i)
    {
        loop_.Frame();
    }
}

}  // namespace GamePlay::World

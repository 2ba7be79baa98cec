#pragma once

#include "battle/ability/AbilityBattle.h"
#include "battle/ability/BaseRunner.h"
#include "battle/ability/Record.h"
#include "battle/ability/TargetWrapper.h"

#include <exception>
#include <memory>
#include <string>

namespace AbilitySystem
{

/// The unit of a unit target that is still in the battle; none for a point, a missing entry or a
/// unit that has gone.
inline IUnit* UnitOf(const std::shared_ptr<TargetWrapper>& entry)
{
    return entry && entry->isUnit() ? entry->Unit() : nullptr;
}

/// Runs work that started outside a dispatch (a delayed callback, a flight step): a fault of the
/// content is logged once and the work skipped, never carried into the battle step.
template <typename Work>
void Guarded(const char* what, Work&& work)
{
    try
    {
        work();
    }
    catch (const std::exception& error)
    {
        AbilityBattle::Current().LogOnce(std::string(what) + ": " + error.what(),
                                         std::string(what) + " skipped: " + error.what());
    }
}

}  // namespace AbilitySystem

#pragma once

#include "lobby/heroes/ILPropertySet.h"

namespace Quillmere::UI
{

class ILCharacterData;
struct ILPowerupData;

/// What the hero window hands the star-up window across a level-up: the hero, the values it showed
/// before, and the skill the new level unlocks.
class ILCharacterStarupData
{
public:
    ILCharacterData* roledata = nullptr;
    ILPropertyMap lastvaluedic{ILPropertySet::kMapCapacity};
    /// The unlocked skill, or null.
    ILPowerupData* skilldata = nullptr;

    void CopyLastValues(const ILPropertyMap& values) { lastvaluedic.CopyFrom(values); }
    void Clear()
    {
        roledata = nullptr;
        skilldata = nullptr;
        lastvaluedic.clear();
    }
};

}  // namespace Quillmere::UI

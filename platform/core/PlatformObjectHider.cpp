/*
 * Switches its scene object on or off by comparing the build's platform with a list.
 */
#include "platform/core/PlatformObjectHider.h"

#include "engine/scene/GameObject.h"

#include "core/util/MonoUtils.h"

#include <algorithm>

namespace Gyrefist::Common::PlatformTools
{

void PlatformObjectHider::ValidateObject()
{
    const bool listed = std::find(platforms.begin(), platforms.end(), kRunning) != platforms.end();
    // With an empty list, showOnlyOnPlatforms false shows the object and true hides it.
    MonoUtils::SetActive(&GetGameObject(), listed == showOnlyOnPlatforms);
}

}  // namespace Gyrefist::Common::PlatformTools

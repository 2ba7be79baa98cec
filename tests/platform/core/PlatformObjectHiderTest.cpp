/*
 * Checks that the hider leaves its object active exactly when "the running platform is in the
 * list" equals showOnlyOnPlatforms.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "platform/core/PlatformObjectHider.h"

#include <gtest/gtest.h>

namespace Gyrefist::Common::PlatformTools
{
namespace
{

TEST(PlatformObjectHider, ShowsItsObjectOnlyWhereItsListSays)
{
    // An empty list never contains the running platform, so show-only hides the object and the
    // opposite setting shows it. With kRunning in the list both results turn round, and other
    // entries beside it change nothing.
    const struct
    {
        bool showOnly;
        std::vector<RuntimePlatform> platforms;
        bool shown;
    } cases[] = {
        {true, {}, false},
        {false, {}, true},
        {true, {RuntimePlatform::Android, PlatformObjectHider::kRunning}, true},
        {false, {PlatformObjectHider::kRunning}, false},
        {true, {RuntimePlatform::IPhonePlayer}, false},
    };
    for (const auto& c : cases)
    {
        dm::engine::scene::World world;
        auto& go = world.CreateGameObject({.name = "badge"});
        auto& hider = go.AddComponent<PlatformObjectHider>();
        hider.showOnlyOnPlatforms = c.showOnly;
        hider.platforms = c.platforms;
        hider.ValidateObject();
        EXPECT_EQ(go.ActiveSelf(), c.shown) << c.showOnly << " " << c.platforms.size();
    }
}

}  // namespace
}  // namespace Gyrefist::Common::PlatformTools

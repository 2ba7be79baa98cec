/*
 * Checks how a world maps collider handles to behaviours when handles share an index or lie far
 * apart. Each case applies a list of bind and unbind steps to a new world and then asks for the
 * behaviour of three handles, with null meaning none. A handle is an index plus a generation, and
 * a lookup has to respect both.
 */
#include "battle/world/GameWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

using dm::engine::physics::ColliderHandle;
using GamePlay::CollisionBehaviour;
using GamePlay::World::GameWorld;

TEST(GameWorldBindings, AColliderAnswersItsLastBindingUntilUnboundWhateverElseSharesItsIndex)
{
    // Two generations of one index (a reused slot), and an index far past the ones a world has seen.
    const ColliderHandle old{5, 1};
    // Same index as old but a later generation, so an answer based on the index alone would
    // confuse the two.
    const ColliderHandle reused{5, 2};
    const ColliderHandle far{50000, 1};
    std::array<CollisionBehaviour, 3> behaviours;
    CollisionBehaviour* const x = &behaviours[0];
    CollisionBehaviour* const y = &behaviours[1];
    CollisionBehaviour* const z = &behaviours[2];
    struct Step
    {
        bool bind;
        ColliderHandle collider;
        CollisionBehaviour* behaviour;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        CollisionBehaviour* old;
        CollisionBehaviour* reused;
        CollisionBehaviour* far;
    };
    // In the last case reused is bound to y, then old to x and to z. The older generation must
    // take its latest binding without pushing out the newer one, so old answers z and reused still
    // answers y.
    const std::vector<Case> cases = {
        {"bound", {{true, old, x}, {true, far, z}}, x, nullptr, z},
        {"bound again", {{true, old, x}, {true, old, y}, {true, far, x}, {true, far, z}}, y, nullptr, z},
        {"unbound",
         {{true, old, x}, {true, far, z}, {false, old, nullptr}, {false, far, nullptr}},
         nullptr,
         nullptr,
         nullptr},
        {"the slot reused while the old one stays bound", {{true, old, x}, {true, reused, y}}, x, y, nullptr},
        {"the reused one unbound",
         {{true, old, x}, {true, reused, y}, {false, reused, nullptr}},
         x,
         nullptr,
         nullptr},
        {"the old one unbound",
         {{true, old, x}, {true, reused, y}, {false, old, nullptr}},
         nullptr,
         y,
         nullptr},
        {"the old one bound again last", {{true, reused, y}, {true, old, x}, {true, old, z}}, z, y, nullptr},
    };
    for (const Case& c : cases)
    {
        GameWorld world("bindings");
        for (const Step& s : c.steps)
        {
            // The behaviour of a step is ignored when it unbinds, hence the nullptr in those rows.
            s.bind ? world.BindBehaviour(s.collider, s.behaviour) : world.UnbindBehaviour(s.collider);
        }
        const auto& of = world.Actors().behaviourOf;
        EXPECT_EQ(of(old), c.old) << c.name;
        EXPECT_EQ(of(reused), c.reused) << c.name;
        EXPECT_EQ(of(far), c.far) << c.name;
        // A default handle is never bound in any case, so it must answer null whatever the world
        // holds.
        EXPECT_EQ(of(ColliderHandle{}), nullptr) << c.name;
    }
}

}  // namespace

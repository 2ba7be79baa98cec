/*
 * Checks that a rotation survives conversion to Euler angles and back, and that a positive quarter
 * turn about z takes the x axis to the y axis.
 */
#include "engine/scene/Quaternion.h"

#include <gtest/gtest.h>

namespace dm::engine::scene
{
namespace
{

TEST(Quaternion, EulerAnglesRoundTripAndTurnAboutZ)
{
    for (Vector3 e : {Vector3{0, 0, 0}, Vector3{10, 20, 30}, Vector3{25, 0, 270}, Vector3{350, 100, 5},
                      Vector3{0, 180, 0}})
    {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        // Compares rotated axes instead of angles, since different angle triples can describe one
        // rotation; agreement on three basis vectors fixes the whole rotation.
        for (Vector3 v : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}})
        {
            Vector3 a = q * v;
            Vector3 b = back * v;
            EXPECT_NEAR(a.x, b.x, 1e-4f);
            EXPECT_NEAR(a.y, b.y, 1e-4f);
            EXPECT_NEAR(a.z, b.z, 1e-4f);
        }
    }
    Vector3 turned = Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0};
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    EXPECT_NEAR(Quaternion::Euler(0, 0, 90).EulerAngles().z, 90.0f, 1e-3f);
}

}  // namespace
}  // namespace dm::engine::scene

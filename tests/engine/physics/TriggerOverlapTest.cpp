#include "engine/physics/TriggerOverlap.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>

namespace dm::engine::physics::testing
{
namespace
{

struct CirclePair
{
    b2CircleShape a;
    b2CircleShape b;
    b2Transform xfA;
    b2Transform xfB;
};

float Ulps(float v, int ulps)
{
    for (; ulps > 0; --ulps)
    {
        v = std::nextafter(v, std::numeric_limits<float>::infinity());
    }
    for (; ulps < 0; ++ulps)
    {
        v = std::nextafter(v, -std::numeric_limits<float>::infinity());
    }
    return v;
}

// The distance Box2D finds between the two centres (what the overlap test compares with the radii).
float CentreDistance(const CirclePair& p)
{
    const b2Vec2 d = b2Mul(p.xfA, p.a.m_p) - b2Mul(p.xfB, p.b.m_p);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Each kind of case is made many times from one random stream; both orders of a pair are compared
// with Box2D's own test.
TEST(CirclesOverlap, AgreesWithBox2DBitForBitOnEveryKindOfInput)
{
    std::mt19937 random(20240611u);
    const auto uniform = [&random](float lo, float hi)
    { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const auto pick = [&random](std::initializer_list<float> values)
    { return *(values.begin() + std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)); };
    const auto bits = [&random]() { return std::bit_cast<float>(static_cast<std::uint32_t>(random())); };
    const auto general = [&](float range)
    {
        CirclePair p;
        p.a.m_p.Set(uniform(-range, range) * 0.1f, uniform(-range, range) * 0.1f);
        p.b.m_p.Set(uniform(-range, range) * 0.1f, uniform(-range, range) * 0.1f);
        p.a.m_radius = uniform(0.01f, 5.0f);
        p.b.m_radius = uniform(0.01f, 5.0f);
        p.xfA.Set(b2Vec2(uniform(-range, range), uniform(-range, range)), uniform(-7.0f, 7.0f));
        p.xfB.Set(b2Vec2(uniform(-range, range), uniform(-range, range)), uniform(-7.0f, 7.0f));
        return p;
    };
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float denormal = std::numeric_limits<float>::denorm_min();
    struct Kind
    {
        const char* name;
        int count;
        std::function<CirclePair()> make;
    };
    const Kind kinds[] = {
        {"anywhere", 400000, [&] { return general(10.0f); }},
        // The radius of b set within a few ulps of where the distance less both radii is 10 epsilon,
        // or where the distance is both radii.
        {"at the boundary", 1000000,
         [&]
         {
             CirclePair p = general(pick({1.0f, 10.0f, 1000.0f}));
             const float d = CentreDistance(p);
             const float edge = random() % 2 == 0 ? d - p.a.m_radius - 10.0f * b2_epsilon : d - p.a.m_radius;
             p.b.m_radius = Ulps(edge, static_cast<int>(random() % 9) - 4);
             return p;
         }},
        {"centres a few epsilon apart", 300000,
         [&]
         {
             CirclePair p = general(1.0f);
             p.xfB = p.xfA;
             p.b.m_p = p.a.m_p + b2Vec2(uniform(-16.0f, 16.0f) * b2_epsilon, uniform(-16.0f, 16.0f) * b2_epsilon);
             p.a.m_radius = pick({0.0f, -0.0f, b2_epsilon, uniform(0.0f, 1.0f)});
             p.b.m_radius = pick({0.0f, -0.0f, b2_epsilon, uniform(0.0f, 1.0f)});
             return p;
         }},
        {"negative zeros", 200000,
         [&]
         {
             CirclePair p = general(1.0f);
             for (float* v : {&p.a.m_p.x, &p.a.m_p.y, &p.b.m_p.x, &p.b.m_p.y, &p.xfA.p.x, &p.xfA.p.y,
                              &p.xfB.p.x, &p.xfB.p.y, &p.xfA.q.s, &p.xfB.q.s, &p.a.m_radius, &p.b.m_radius})
             {
                 *v = random() % 3 == 0 ? pick({0.0f, -0.0f}) : *v;
             }
             return p;
         }},
        {"large coordinates", 300000,
         [&]
         {
             CirclePair p = general(pick({1e6f, 1e18f, 1e30f, 3e38f}));
             p.a.m_radius = uniform(0.0f, 1e6f);
             p.b.m_radius = pick({uniform(0.0f, 1e6f), 1e30f, 3e38f});
             return p;
         }},
        {"denormals", 200000,
         [&]
         {
             CirclePair p = general(1e-37f);
             p.a.m_radius = denormal * uniform(0.0f, 64.0f);
             p.b.m_radius = pick({0.0f, denormal, 1e-38f, b2_epsilon});
             p.xfB.q.s = pick({p.xfB.q.s, denormal, -denormal});
             p.xfB.p.x += pick({0.0f, 2.0f * b2_epsilon, 1.0f});
             return p;
         }},
        {"infinities and not a number", 300000,
         [&]
         {
             CirclePair p = general(10.0f);
             for (float* v :
                  {&p.a.m_p.x, &p.b.m_p.y, &p.xfA.p.x, &p.xfB.p.y, &p.xfA.q.c, &p.a.m_radius, &p.b.m_radius})
             {
                 *v = random() % 4 == 0 ? pick({inf, -inf, nan}) : *v;
             }
             return p;
         }},
        {"any bits", 300000,
         [&]
         {
             CirclePair p;
             p.a.m_p.Set(bits(), bits());
             p.b.m_p.Set(bits(), bits());
             p.a.m_radius = bits();
             p.b.m_radius = bits();
             p.xfA.p.Set(bits(), bits());
             p.xfB.p.Set(bits(), bits());
             p.xfA.q.s = bits();
             p.xfA.q.c = bits();
             p.xfB.q.s = bits();
             p.xfB.q.c = bits();
             return p;
         }},
    };
    for (const Kind& kind : kinds)
    {
        int overlapping = 0;
        int mismatches = 0;
        for (int i = 0; i < kind.count; ++i)
        {
            const CirclePair p = kind.make();
            const bool box2d = b2TestOverlap(&p.a, 0, &p.b, 0, p.xfA, p.xfB);
            const bool reversed = b2TestOverlap(&p.b, 0, &p.a, 0, p.xfB, p.xfA);
            overlapping += box2d ? 1 : 0;
            if (CirclesOverlap(p.a, p.xfA, p.b, p.xfB) != box2d ||
                CirclesOverlap(p.b, p.xfB, p.a, p.xfA) != reversed)
            {
                if (++mismatches <= 5)
                    ADD_FAILURE() << kind.name << ": centres (" << p.a.m_p.x << ", " << p.a.m_p.y << ") and ("
                                  << p.b.m_p.x << ", " << p.b.m_p.y << "), radii " << p.a.m_radius << " and "
                                  << p.b.m_radius;
            }
        }
        EXPECT_EQ(mismatches, 0) << kind.name;
        // Each kind has cases on both sides.
        EXPECT_GT(overlapping, 0) << kind.name;
        EXPECT_LT(overlapping, kind.count) << kind.name;
    }
}

}  // namespace
}  // namespace dm::engine::physics::testing

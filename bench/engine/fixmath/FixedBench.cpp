/*
 * Applies one arithmetic operation per iteration to successive pairs from two operand tables that
 * are filled before timing starts. Each operation has a Fixed and a double version, which hand a
 * lambda to the same runner, so loop and table costs are alike in both. Operations that need one
 * operand ignore the other.
 */
#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedMath.h"
#include "engine/fixmath/FixedVector2.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>

// Fixed point against double for the operations the battle step leans on. Each benchmark walks the
// same table of operands, so the ratio of the two columns is the cost of determinism.

namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

constexpr std::size_t kOperands = 256;

template <typename T>
std::array<T, kOperands> Operands(double scale, double offset)
{
    std::array<T, kOperands> values{};
    for (std::size_t i = 0; i < kOperands; ++i)
    {
        // The sine spreads the values between offset - scale and offset + scale without random
        // numbers, so every run sees the same operands.
        const double v = offset + scale * std::sin(static_cast<double>(i) * 0.37);
        // Only the branch for the table's own type is compiled in, so double operands never pass
        // through the Fixed conversion.
        if constexpr (std::is_same_v<T, Fixed>)
        {
            values[i] = Fixed::FromDouble(v);
        }
        else
        {
            values[i] = v;
        }
    }
    return values;
}

template <typename T, typename Op>
void RunBinary(benchmark::State& state, Op op)
{
    const auto a = Operands<T>(40.0, 0.5);
    // The first table spans about -39.5 to 40.5, the second about 1 to 7. The second therefore
    // serves as divisor and square root operand: it is never zero or negative.
    const auto b = Operands<T>(3.0, 4.0);
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(op(a[i], b[i]));
        i = (i + 1) % kOperands;
    }
}

void BM_Mul_Fixed(benchmark::State& s)
{
    RunBinary<Fixed>(s, [](Fixed x, Fixed y) { return x * y; });
}
void BM_Mul_Double(benchmark::State& s)
{
    RunBinary<double>(s, [](double x, double y) { return x * y; });
}
void BM_Div_Fixed(benchmark::State& s)
{
    RunBinary<Fixed>(s, [](Fixed x, Fixed y) { return x / y; });
}
void BM_Div_Double(benchmark::State& s)
{
    RunBinary<double>(s, [](double x, double y) { return x / y; });
}
void BM_Sqrt_Fixed(benchmark::State& s)
{
    RunBinary<Fixed>(s, [](Fixed, Fixed y) { return dm::engine::fixmath::Sqrt(y); });
}
void BM_Sqrt_Double(benchmark::State& s)
{
    RunBinary<double>(s, [](double, double y) { return std::sqrt(y); });
}
void BM_Atan2_Fixed(benchmark::State& s)
{
    // Taking off 4 moves the second operand to about -3 to 3, so both arguments take both signs
    // and all four quadrants are reached.
    RunBinary<Fixed>(s,
                     [](Fixed x, Fixed y) { return dm::engine::fixmath::Atan2(x, y - Fixed::FromInt(4)); });
}
void BM_Atan2_Double(benchmark::State& s)
{
    RunBinary<double>(s, [](double x, double y) { return std::atan2(x, y - 4.0); });
}
void BM_Sin_Fixed(benchmark::State& s)
{
    // Angles reach about 40 radians either way, so bringing them back into one turn is part of the
    // measured cost.
    RunBinary<Fixed>(s, [](Fixed x, Fixed) { return dm::engine::fixmath::Sin(x); });
}
void BM_Sin_Double(benchmark::State& s)
{
    RunBinary<double>(s, [](double x, double) { return std::sin(x); });
}
void BM_Normalize_Fixed(benchmark::State& s)
{
    RunBinary<Fixed>(s, [](Fixed x, Fixed y) { return FixedVector2{x, y}.Normalized(); });
}
void BM_Normalize_Double(benchmark::State& s)
{
    RunBinary<double>(
        s,
        [](double x, double y)
        {
            const double length = std::sqrt(x * x + y * y);
            // Guards the division for a zero vector. The second operand is at least 1, so the
            // guard does not trigger here, but its test is part of the timing.
            return length == 0 ? std::array<double, 2>{} : std::array<double, 2>{x / length, y / length};
        });
}

}  // namespace

BENCHMARK(BM_Mul_Fixed);
BENCHMARK(BM_Mul_Double);
BENCHMARK(BM_Div_Fixed);
BENCHMARK(BM_Div_Double);
BENCHMARK(BM_Sqrt_Fixed);
BENCHMARK(BM_Sqrt_Double);
BENCHMARK(BM_Atan2_Fixed);
BENCHMARK(BM_Atan2_Double);
BENCHMARK(BM_Sin_Fixed);
BENCHMARK(BM_Sin_Double);
BENCHMARK(BM_Normalize_Fixed);
BENCHMARK(BM_Normalize_Double);

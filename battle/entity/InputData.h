#pragma once

#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector2.h"

#include <cstdint>
#include <string>

namespace GamePlay
{

/// One logic frame of a hero's input: six buttons and four vectors. A vector is stored as whole
/// ten-thousandths beside a fixed-point cache, so every reader derives the same fixed-point vector from
/// the same whole numbers whatever precision the writer had. A zero-filled frame is the empty frame.
/// A value: copied on every hand-over.
struct InputData
{
    using Vec2 = dm::engine::fixmath::FixedVector2;

    std::int32_t frame = 0;
    bool dash = false;
    bool dashHeld = false;
    bool attack = false;
    bool inputThrow = false;
    bool throwHeld = false;
    bool ultimate = false;
    std::int64_t move_x = 0;
    std::int64_t move_y = 0;
    // The caches are refreshed by the getters when a writer changed the whole numbers directly.
    mutable Vec2 _ts_move;
    std::int64_t throw_x = 0;
    std::int64_t throw_y = 0;
    mutable Vec2 _ts_throw;
    std::int64_t ultimate_x = 0;
    std::int64_t ultimate_y = 0;
    mutable Vec2 _ts_ultimate;
    std::int64_t aim_x = 0;
    std::int64_t aim_y = 0;
    mutable Vec2 _ts_aim;
    /// Not read by the battle.
    dm::engine::fixmath::FloatVector2 move;

    /// The vector read back quantised to ten-thousandths (halves away from zero).
    Vec2 ts_move() const { return Read(move_x, move_y, _ts_move); }
    /// Stores v as the cache and its ten-thousandths floored.
    void ts_move(Vec2 v) { Write(v, move_x, move_y, _ts_move); }
    Vec2 ts_throw() const { return Read(throw_x, throw_y, _ts_throw); }
    void ts_throw(Vec2 v) { Write(v, throw_x, throw_y, _ts_throw); }
    Vec2 ts_ultimate() const { return Read(ultimate_x, ultimate_y, _ts_ultimate); }
    void ts_ultimate(Vec2 v) { Write(v, ultimate_x, ultimate_y, _ts_ultimate); }
    Vec2 ts_aim() const { return Read(aim_x, aim_y, _ts_aim); }
    void ts_aim(Vec2 v) { Write(v, aim_x, aim_y, _ts_aim); }

    /// The buttons released and the four vectors zeroed; `frame` and `move` stay.
    void Clear();
    /// The forecast test: move whole numbers and the five presses (attack, throw, dash, held throw,
    /// ultimate). The frame, the held dash and the other vectors do not count.
    bool Equals(const InputData& other) const;
    /// One log line: the frame, the pressed buttons (held dash never) and the non-zero vectors in
    /// whole ten-thousandths.
    std::string ToString() const;

private:
    static Vec2 Read(std::int64_t x, std::int64_t y, Vec2& cache);
    static void Write(Vec2 v, std::int64_t& x, std::int64_t& y, Vec2& cache);
};

}  // namespace GamePlay

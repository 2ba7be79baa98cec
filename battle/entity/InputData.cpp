/*
 * Converts input vectors between fixed point and whole ten-thousandths, and clears, compares and
 * logs a frame. The whole numbers are the authority: a write derives them from the vector, and a
 * read rebuilds the vector from them, replacing a cache that disagrees.
 */
#include "battle/entity/InputData.h"

#include "core/util/UtilText.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

FixedVector2 InputData::Read(std::int64_t x, std::int64_t y, FixedVector2& cache)
{
    const Fixed fx = Fixed::FromDouble(Util::RoundClip4(x));
    const Fixed fy = Fixed::FromDouble(Util::RoundClip4(y));
    if (fx != cache.x || fy != cache.y)
    {
        cache = {fx, fy};
    }
    return cache;
}

void InputData::Write(FixedVector2 v, std::int64_t& x, std::int64_t& y, FixedVector2& cache)
{
    // The cache takes v unrounded, so it can differ from the whole numbers until the next read:
    // 0.12345 is stored as 1234, and reading it back yields 0.1234.
    cache = v;
    x = Util::RevertRoundClip4(v.x);
    y = Util::RevertRoundClip4(v.y);
}

void InputData::Clear()
{
    dash = false;
    dashHeld = false;
    attack = false;
    inputThrow = false;
    throwHeld = false;
    ultimate = false;
    // Going through the setters zeroes the whole numbers and their caches together.
    ts_move({});
    ts_aim({});
    ts_throw({});
    ts_ultimate({});
}

bool InputData::Equals(const InputData& other) const
{
    return move_x == other.move_x && move_y == other.move_y && attack == other.attack &&
           inputThrow == other.inputThrow && dash == other.dash && throwHeld == other.throwHeld &&
           ultimate == other.ultimate;
}

std::string InputData::ToString() const
{
    std::string text = " \"data\" : [ \"frame\": " + std::to_string(frame);
    const auto press = [&text](bool on, const char* name)
    {
        if (on)
        {
            text += ", \"";
            text += name;
            text += "\": True";
        }
    };
    press(attack, "attack");
    press(dash, "dash");
    press(inputThrow, "inputThrow");
    press(throwHeld, "throwHeld");
    press(ultimate, "ultimate");
    const auto vector = [&text](std::int64_t x, std::int64_t y, const char* name)
    {
        if (x != 0 || y != 0)
        {
            text += ", \"";
            text += name;
            text += "\": { \"x\":" + std::to_string(x) + "', \"y\":" + std::to_string(y) + " }";
        }
    };
    // A vector at (0, 0) adds nothing to the line; the last key is "ultimate_d" because "ultimate"
    // already names the button.
    vector(move_x, move_y, "move");
    vector(aim_x, aim_y, "aim");
    vector(throw_x, throw_y, "throw");
    vector(ultimate_x, ultimate_y, "ultimate_d");
    text += " ]";
    return text;
}

}  // namespace GamePlay

#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"

#include <vector>

namespace GamePlay
{

class Actor;

/// The numbers a buff starts with.
struct BuffParam
{
    std::vector<dm::engine::fixmath::FixedVector2> vector2datas;
    std::vector<dm::engine::fixmath::Fixed> fpdatas;
};

/// A buff on an actor; the buff classes derive from it.
class IBuff
{
public:
    virtual ~IBuff() = default;
    /// The actor the buff was copied from, if any.
    Actor* original = nullptr;
};

}  // namespace GamePlay

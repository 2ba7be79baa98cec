#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"

#include "battle/entity/BuffType.h"

#include <vector>

namespace GamePlay
{

class Actor;

/// The numbers a buff starts with. A value: the buff keeps its own copy, so nothing is left to give
/// back when an add is refused or a refresh replaces the numbers.
struct BuffParam
{
    std::vector<dm::engine::fixmath::FixedVector2> vector2datas;
    std::vector<dm::engine::fixmath::Fixed> fpdatas;
};

/// A buff on an actor; the buff classes of the combat code derive from it. The defaults answer for a
/// buff that does nothing.
class IBuff
{
public:
    virtual ~IBuff() = default;
    /// The actor the buff was copied from, if any.
    Actor* original = nullptr;

    virtual BuffType buffType() const { return BuffType::None; }
    /// True from its start to its end; an ended buff may still be listed until its manager's next step.
    virtual bool enable() const { return false; }
    /// Adds since it last ended.
    virtual int currentOverlay() const { return 0; }
    virtual dm::engine::fixmath::Fixed duration() const { return {}; }
    virtual dm::engine::fixmath::Fixed leftTimer() const { return {}; }
    virtual Actor* caster() const { return nullptr; }
    /// A try to break free (a dash press while frozen, entangled or burning).
    virtual void TryBreak() {}
};

}  // namespace GamePlay

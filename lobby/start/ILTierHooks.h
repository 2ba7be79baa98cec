#pragma once

namespace Quillmere::UI
{

/// Fills the hooks through which a lower target reads or asks one ranked above it, where the start is
/// the only place that sees both: the chest preview reads the chapters' progress, the battle results
/// hand the chapter checkpoint to the breakthrough, the shop's lotto windows read the draw and buy
/// tickets through the lotto, the resource exchange reads the chapters' progress and buys stamina. The
/// start calls it; the tests of those windows call it too. Main thread.
class ILTierHooks
{
public:
    static void Bind();
};

}  // namespace Quillmere::UI

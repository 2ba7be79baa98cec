#pragma once

namespace Quillmere::Core
{

/// What the lobby's windows draw effects with: the effect players' source (templates by full asset path
/// through the resource facade, copies spawned from them) and the UI's shader lookup (the rendering
/// layer's shader table with its fallback). Installed by the start object; main thread.
class ILStartupEffects
{
public:
    static void Install();
    /// Takes both back (tests).
    static void Reset();
};

}  // namespace Quillmere::Core

#pragma once

namespace Quillmere::Core
{

/// What the lobby's windows draw effects with besides the window layer's effect source: the UI's shader
/// lookup (the rendering layer's shader table with its fallback). Installed by the start object; main
/// thread.
class ILStartupEffects
{
public:
    static void Install();
    /// Takes it back (tests).
    static void Reset();
};

}  // namespace Quillmere::Core

#pragma once

#include <string>
#include <vector>

namespace Quillmere::Core
{

/// The seams start-up must fill before the player arrives: the platform's channel, the UI materials, the
/// windows' effect source and shader lookup, the go-to jumps the tables link to, the guide's hooks and,
/// in a development build, the console's battle cheats. Each unset one is logged when the lobby has
/// started, so a build that leaves a seam empty says so. Main thread.
class ILStartupSeams
{
public:
    struct Seam
    {
        std::string name;
        bool set = false;
    };

    /// The jump ids the lobby's links use.
    static const std::vector<int>& JumpIds();
    /// Every seam, in a fixed order, with whether it is filled now.
    static std::vector<Seam> Check();
    /// Logs each unset seam as an error; answers how many there were.
    static int LogUnset();
};

}  // namespace Quillmere::Core

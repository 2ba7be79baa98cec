#pragma once

namespace dm::engine::module
{
class ModuleDomain;
}

namespace Quillmere::UI
{

/// The league window as the lobby runs it: the league jump opens it.
class ILLeagueWindows
{
public:
    ILLeagueWindows() = delete;

    static void Install();
    static void Define(dm::engine::module::ModuleDomain& domain);
};

}  // namespace Quillmere::UI

#pragma once

#include <functional>

namespace dm::engine::module
{
class ModuleDomain;
}

namespace Quillmere::UI
{

/// The league window as the lobby runs it: the league jump opens it; it freezes the hall behind it.
class ILLeagueWindows
{
public:
    ILLeagueWindows() = delete;

    static void Install(std::function<void()> freezeHall);
    static void Define(dm::engine::module::ModuleDomain& domain);
};

}  // namespace Quillmere::UI

#pragma once

#include <optional>
#include <string>

/// The name of what the player is looking at, for crash reports: from the module stage, else the top
/// window of the window layer ("Hall/ILHallUI" when there is none). The lookup of the module stages'
/// view names; it lives here because it reads the window manager.
struct ModuleEventView
{
    static std::string GetCurrentViewName(const std::optional<std::string>& stage);
};

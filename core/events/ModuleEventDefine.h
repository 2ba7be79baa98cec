/*
 * Gives the start-up stages fixed text names, from launch through login to hall and battle. The
 * views point at string literals, so they stay valid for the whole run. They compare by exact
 * text, capitals included: "AppPreLoad" does not equal "AppPreload".
 */
#pragma once

#include <string_view>

namespace Quillmere::Define
{

/// Names of the start-up stages; the application shell keeps the current one.
struct ModuleEventDefine
{
    static constexpr std::string_view APP_START = "AppStart";
    static constexpr std::string_view APP_SPLASH = "AppSplash";
    static constexpr std::string_view APP_INITIALIZE = "AppInitialize";
    static constexpr std::string_view APP_UPDATE = "AppUpdate";
    static constexpr std::string_view APP_PRELOAD = "AppPreLoad";
    static constexpr std::string_view APP_LOGIN = "AppLogin";
    static constexpr std::string_view APP_LOADHALL = "AppLoadHall";
    static constexpr std::string_view APP_ENTERHALL = "AppEnterHall";
    static constexpr std::string_view APP_LOADBATTLE = "AppLoadBattle";
    static constexpr std::string_view APP_ENTERBATTLE = "AppEnterBattle";
};

}  // namespace Quillmere::Define

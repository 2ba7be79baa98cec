#pragma once

#include <cstdint>

namespace Quillmere::UI
{

/// The window layers and their base sorting orders.
enum class WindowType : std::int32_t
{
    None = -1,
    Window = 0,         ///< full-screen windows, from 500
    Dialog = 1,         ///< dialogs above the windows, from 1000
    TopDialog = 2,      ///< above every dialog (loading mask, message box, alerts), from 2000
    PerWindow = 3,      ///< not used by the manager
    FloorWindow = 100,  ///< under every layer (the hall, the battle HUD)
};

/// Offsets above the top-dialog base 2000.
enum class TopDialogLayer : std::int32_t
{
    FlyUI = 0,
    MapFind = -1001,
    Warining = 60,
    LordUpgrade = 78,
    Bubble = 86,
    ScrollTips = 87,
    Tips = 88,
    Guide = 98,
    Dialog = 99,
    Wait = 100,
    FightPowerEffect = 102,
    Loading = 105,
    Commond = 108,
    SystemNotice = 109,
    ExitDialog = 110,
    ClickScreenEffect = 999,
};

/// Offsets below 500 for floor windows.
enum class FloorWindowLayer : std::int32_t
{
    Hall = 10,
    MapUI = 20,
    MapSign = 30,
    BattleUI = 40,
    GuideMapUI = 50,
};

/// How the UI camera renders: by itself, or on top of a base camera.
enum class CameraRenderType : std::int32_t
{
    Base = 0,
    Overlay = 1,
};

}  // namespace Quillmere::UI

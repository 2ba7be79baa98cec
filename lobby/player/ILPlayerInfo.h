#pragma once

#include "generated/lobby/enums/ILPlayerKinds.h"

#include <cstdint>
#include <string>

namespace Quillmere::UI
{

/// The role as the role-info answer describes it; not kept between runs.
struct ILPlayerInfo
{
    std::int64_t RoleID = 0;
    std::int32_t RoleLevel = 0;
    /// Typed by a player: shown as plain text, never as markup or a term.
    std::string RoleName = "PlayerName";
    /// The unique id of the selected hero.
    std::int64_t CharacterID = 0;
    std::int32_t RoleSex = 0;
    /// Held as the server sends it; nothing reads it.
    std::int32_t freeChangeNameCount = 0;
    /// Free renames left.
    std::int32_t changeNameCount = 0;
    /// A row id of the "Head" table.
    std::int32_t headIconId = 0;
    bool isFreeAdvertising = false;
};

/// One head icon of the catalogue.
struct ILHeadData
{
    std::int32_t id = 0;
    bool isLock = true;
    std::string iconName;
};

}  // namespace Quillmere::UI

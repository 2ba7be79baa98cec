#pragma once

#include "lobby/base/define/ILNeighbours.h"
#include "lobby/shop/inventory/ILItemData.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Com::Quillmere::Drakmoor2::Protocol::Msg
{
class SubPartInfo;
class SubTreasureInfo;
}  // namespace Com::Quillmere::Drakmoor2::Protocol::Msg

namespace Quillmere::UI
{

/// What reward application and display use of the rest of the lobby: the part and treasure systems and
/// the three reward windows. The lobby installs ILLobbyInventory (the shops' windows with the
/// equipment). Main thread only.
class ILInventoryNeighbours : public ILNeighbours<ILInventoryNeighbours>
{
public:
    using Done = std::function<void()>;

    virtual ~ILInventoryNeighbours() = default;

    // Parts and treasures.
    virtual void AddPart(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubPartInfo& part) = 0;
    virtual bool IsTreasureOwned(std::int32_t modelId) const = 0;
    /// The star level an owned treasure started at (its config's `initialStar`).
    virtual std::int32_t TreasureInitialStar(std::int32_t modelId) const = 0;
    /// A reward for an owned treasure: the treasure takes the star the server sent.
    virtual void RaiseTreasure(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& treasure) = 0;
    virtual void AddTreasure(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& treasure) = 0;

    // Windows. Each calls `done` once, when the window closed (the reveal window: once it opened).
    virtual void OpenUnlockCharacterUI(const std::vector<std::int32_t>& modelIds, Done done) = 0;
    virtual void OpenRewardUI(const std::vector<ILDropData>& rows, Done done) = 0;
    virtual void OpenDrawLottoRewardUI(const std::vector<ILDropData>& rows, Done done) = 0;
};

}  // namespace Quillmere::UI

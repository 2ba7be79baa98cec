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
/// the three reward windows. Until those are there the defaults answer as a lobby without them would:
/// nothing owned, rewards of parts and treasures dropped, and no window, so a display ends at once.
/// Main thread only.
class ILInventoryNeighbours : public ILNeighbours<ILInventoryNeighbours>
{
public:
    using Done = std::function<void()>;

    virtual ~ILInventoryNeighbours() = default;

    // Parts and treasures.
    virtual void AddPart(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubPartInfo& /*part*/) {}
    virtual bool IsTreasureOwned(std::int32_t /*modelId*/) const { return false; }
    /// The star level an owned treasure started at (its config's `initialStar`).
    virtual std::int32_t TreasureInitialStar(std::int32_t /*modelId*/) const { return 0; }
    virtual void TreasureUpStartUpdate(std::int32_t /*modelId*/) {}
    /// A reward for an owned treasure; the default raises it a star. The treasure system takes the
    /// star the server sent.
    virtual void RaiseTreasure(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& treasure);
    virtual void AddTreasure(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& /*treasure*/) {}

    // Windows. Each calls `done` once, when the window closed (the reveal window: once it opened).
    virtual void OpenUnlockCharacterUI(const std::vector<std::int32_t>& /*modelIds*/, Done done) { done(); }
    virtual void OpenRewardUI(const std::vector<ILDropData>& /*rows*/, Done done) { done(); }
    virtual void OpenDrawLottoRewardUI(const std::vector<ILDropData>& /*rows*/, Done done) { done(); }
};

}  // namespace Quillmere::UI

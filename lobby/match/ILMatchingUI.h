#pragma once

#include "core/events/EventData.h"

#include "ui/text/TextRe.h"

#include "lobby/base/window/ILActivity.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quillmere::UI
{

class ILMatcherInfo;

/// "Matching/ILMatchingUI": while a PvP room fills, a slot per room place (one column without teams, a
/// blue and a red column with them) fills as each member is announced ("MATCHING_ROOM_ENTER_PLAYER"),
/// and a gameplay tip rotates every 5 s. The back key does not close it. Main thread.
class ILMatchingUI : public ILActivity
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILMatchingUI";
    static constexpr std::string_view UINAME = "Matching/ILMatchingUI";
    static constexpr std::size_t kSlots = 6;
    static constexpr float matchTipsLoopInterval = 5.0F;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Tick() override;
    bool AbleCancelClose() override { return false; }
    void Hiding() override;

    void AddMatchPlayer(Quillmere::Core::EventData& ev);
    void OnClickTipsBtn();
    /// The slot of a member: its serial in a room without teams; the blue column's first slots and the
    /// red column's after them in a room with teams. -1 when it has no slot.
    static int SlotOf(const ILMatcherInfo& info, bool teams, std::size_t slots);

    static void Define(dm::engine::module::ModuleDomain& domain);

    std::array<dm::engine::scene::Ref<TextRe>, kSlots> slots;
    dm::engine::scene::Ref<TextRe> txt_matchTips;
    float matchTipsTimer = 0.0F;

private:
    bool subscribed_ = false;
    bool teams_ = false;
    std::size_t shown_ = 0;
};

}  // namespace Quillmere::UI

#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/time/TimeTrigger.h"

#include "lobby/shop/ui/ILRewardUI.h"

#include "generated/lobby/layout/ILDrawLottoRewardUINodes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ILDrawLottoCfg;

namespace Quillmere::UI
{

/// The lotto reveal, "DrawLotto/ILDrawLottoRewardUI": the reward window whose cells appear one after
/// the other every 0.13 s, with the draws left until the guaranteed prize and a button that closes it
/// and draws again with the same count. A click beside the button closes it only once every cell
/// shows. The reveal stops when the window hides. Main thread.
class ILDrawLottoRewardUI : public ILRewardUI, private ILDrawLottoRewardUINodes
{
public:
    static constexpr std::string_view UINAME = "DrawLotto/ILDrawLottoRewardUI";
    static constexpr float STEP_SECONDS = 0.13f;

    /// The draw the window answers, as the lotto's model records it.
    struct Draw
    {
        const ILDrawLottoCfg* cfg = nullptr;  ///< the drawn lotto's row
        std::int32_t cards = 0;               ///< the cards the draw took: 1 or 10
        bool advanced = false;
        /// The advanced lotto's draws to its guaranteed prize and free draws left, once its record came.
        std::optional<std::int32_t> guaranteeLeft;
        std::int32_t freeLeft = 0;
    };
    /// Reads the draw, set by the start (the lotto's model ranks apart from the shop's screens); unset,
    /// nothing is known of it.
    static inline std::function<Draw()> lastDraw;

    void Init(BaseWindowPtr win) override;
    void Hiding() override;
    void Destroy() override;
    void ClickMaskUI(dm::engine::ui::PointerEventData& evt) override;
    void ShowUI(const std::vector<ILDropData>& rows, std::function<void()> closeCallback,
                ILItemDropModuleType moduleType, bool shown) override;
    void ClickOkBtnHandler() override;
    void OnClickScrollViewBtn() override;

    /// Starts the reveal of the cells the rows filled.
    void SetAnimation(std::size_t drops);

    bool IsEnableOnClick() const { return isEnableOnClick; }
    std::size_t Revealed() const { return revealed_; }
    /// The burst of the cell revealed last, or none.
    Quillmere::Tool::ParticlePlayData* LastBurst() const { return particlePlayData.Get(); }
    /// Where a cell's burst stands inside it.
    static constexpr std::string_view BOOM_EFFECT = "itemg/Effect_UI_ILDrawLottoRewardUI_BOOM";

private:
    void SetDespText();
    void DropDelay();
    void StopReveal();
    void ShowButtons();

    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> objList;
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> particlePlayData;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> rewardmask;
    std::size_t revealed_ = 0;
    Quillmere::Core::TimerHandle step_;
    bool isEnableOnClick = true;
    bool freeAgain_ = false;
};

}  // namespace Quillmere::UI

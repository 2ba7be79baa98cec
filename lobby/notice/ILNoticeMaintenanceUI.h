#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include <cstdint>
#include <string>

namespace Quillmere::UI
{

/// "Notice/ILNoticeMaintenanceUI": the last screen of a log-in the gateway refused for maintenance (codes
/// 9, 10 and 401). Code 10 shows the small board with the time, 401 the large board with the server's
/// maintenance text, any other the generic words; either close button quits. Main thread.
class ILNoticeMaintenanceUI : public ILHookedWindow<ILDialog>
{
public:
    static constexpr std::string_view UINAME = "Notice/ILNoticeMaintenanceUI";

    dm::engine::scene::Ref<dm::engine::scene::GameObject> mainboard;
    dm::engine::scene::Ref<dm::engine::ui::Text> desp;
    dm::engine::scene::Ref<dm::engine::ui::Button> closebtn;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> minboard;
    dm::engine::scene::Ref<dm::engine::ui::Text> tipdesp;
    dm::engine::scene::Ref<dm::engine::ui::Button> mclosebtn;

    void Init(BaseWindowPtr win) override;
    /// `timestamp`: ms since 1970, 0 when the server gave none.
    void ShowUI(std::int32_t code, const std::string& maintenanceKey, std::int64_t timestamp);
    void ExitOnClick();

private:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI

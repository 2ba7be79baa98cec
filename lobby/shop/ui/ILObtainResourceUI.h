#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILObtainResourceUINodes.h"
#include "generated/lobby/layout/ILObtainResourceViewNodes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// One source row of the sources dialog: its text and a go-to button that reports the row's index.
class ILObtainResourceView : private ILObtainResourceViewNodes
{
public:
    void Init(dm::engine::scene::GameObject& row, std::function<void(int)> clickHandler);
    void SetData(std::string_view text, int index);
    void SetShow(bool show);
    void ClickToBtnHandler();
    void Destroy();

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> _root;
    std::function<void(int)> _clickHandler;
    int _index = 0;
};

/// Where an item comes from, "Common/ILObtainResourceUI": the item, how many the player holds, and one
/// row per source whose button jumps there. Main thread.
class ILObtainResourceUI : public ILHookedWindow<ILDialog>, public ILObtainResourceUINodes
{
public:
    void Init(BaseWindowPtr win) override;
    void Destroy() override;

    /// Row j shows the translation of `hints[j]` and jumps with `jumps[j]`.
    void SetUI(std::int32_t itemId, std::vector<std::vector<int>> jumps,
               const std::vector<std::string>& hints);
    void ClickToBtnHandler(int index);
    void ClickExitBtnHandler();

private:
    void OnSubscribe(bool on) override;

    ILCompoundItemView itemview;
    std::vector<std::unique_ptr<ILObtainResourceView>> junmpViewList;
    std::vector<std::vector<int>> _junmp;
};

}  // namespace Quillmere::UI

#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "lobby/base/window/ILActivity.h"

#include "generated/lobby/layout/ILUnlockCharacterUINodes.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quillmere::UI
{

/// New heroes, one at a time, "Common/ILUnlockCharacterUI": each confirm shows the next, the one after
/// the last goes back and runs the caller's close callback (which shows the rest of the reward). A model
/// id the roster lacks is passed over. Main thread.
class ILUnlockCharacterUI : public ILActivity, public ILUnlockCharacterUINodes
{
public:
    static constexpr int UNLOCK_SOUND = 53;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    /// Takes the caller's list (consumed as the heroes are shown) and shows the first hero.
    void ShowUI(std::vector<std::int32_t>& characterList, std::function<void()> closeCallback);
    /// The same over a list the window keeps itself: how another feature fills it, by name ("ShowHeroes").
    void ShowHeroes(std::vector<std::int32_t> heroes, std::function<void()> closeCallback);
    void Show();
    void ShowCharacter(std::int32_t modelId);
    void Close();
    void ClickOkBtnHandler() { Show(); }

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    std::vector<std::int32_t>* characterList = nullptr;
    std::vector<std::int32_t> keptList_;
    std::function<void()> _closeCallback;
};

}  // namespace Quillmere::UI

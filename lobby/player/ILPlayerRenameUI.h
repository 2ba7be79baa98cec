#pragma once

#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

#include "core/events/EventData.h"

#include "ui/text/TextRe.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILPlayerRenameUINodes.h"

namespace Quillmere::UI
{

/// "Player/ILPlayerRenameUI": the player types a new role name. The name goes to the server exactly as
/// typed (the server decides); it is shown as plain text, never as markup. Closes when the role info
/// changes. Main thread.
class ILPlayerRenameUI : public ILHookedWindow<ILDialog>, public ILPlayerRenameUINodes
{
public:
    dm::engine::scene::Ref<dm::engine::ui::Button> exitBtn;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> tog_group_sex;

    void Init(BaseWindowPtr win) override;
    void Enter() override;

    void OnClickConfirm();
    void RenameResponseSuccess(Quillmere::Core::EventData& ev);
    void CloseUI();

private:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI

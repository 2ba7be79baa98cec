#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILTreasurePlanReNameUINodes.h"

#include <cstdint>
#include <string>

namespace Quillmere::UI
{

/// Renaming a plan, "Treasure/ILTreasurePlanReNameUI": the typed name is checked as the treasure system
/// rules (not empty, no blank, weighted length 2 to 12; the same name closes without a request) and sent
/// with 281; the field shows what is typed as plain text. Main thread.
class ILTreasurePlanReNameUI : public ILHookedWindow<ILDialog>, public ILTreasurePlanReNameUINodes
{
public:
    void Init(BaseWindowPtr win) override;

    void InitParam(std::int64_t planId, const std::string& name);
    void ConfirmOnClick();
    void CloseOnClick();

private:
    void OnSubscribe(bool on) override;

    std::int64_t planId_ = 0;
    std::string beforeName_;
};

}  // namespace Quillmere::UI

#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILPowerDetailsRowNodes.h"
#include "generated/lobby/layout/ILPowerDetailsUINodes.h"

#include <vector>

namespace Quillmere::UI
{

/// The current hero's battle properties, "Part/ILPowerDetailsUI": one row for each id of the constant
/// `powerPanelPropDisp` (hp rounded up, the others down), then the total power in the short form. Rows
/// are made from the template "Part/ILPowerDetailsRow". A property the tables or the hero lack shows
/// its id and 0. Main thread.
class ILPowerDetailsUI : public ILHookedWindow<ILDialog>, public ILPowerDetailsUINodes
{
public:
    static constexpr std::string_view ROW_TEMPLATE = "Part/ILPowerDetailsRow";

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Destroy() override;
    void ExitOnClick();

    /// For tests: each shown row's name and number.
    std::vector<std::pair<std::string, std::string>> Rows() const;

private:
    /// One row made from the template: a property's name and number.
    struct Row : ILPowerDetailsRowNodes
    {
        dm::engine::scene::Ref<dm::engine::scene::GameObject> go;
    };

    void OnSubscribe(bool on) override;
    void InstantiatePropert(std::size_t count);

    std::vector<Row> property_List;
};

}  // namespace Quillmere::UI

#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

/// The operator console's opener, in development builds only (DM_GM_CONSOLE): each click of
/// `setting_btn` publishes "OpenGMUI" without payload, which the lobby answers with its console.
class GMManager : public dm::engine::scene::Component
{
public:
    dm::engine::scene::Ref<dm::engine::ui::Button> setting_btn;

protected:
    void Start() override;
};

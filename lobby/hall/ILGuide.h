#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include "core/pools/ILObject.h"

#include "generated/lobby/enums/GuideKinds.h"

#include <string>
#include <string_view>

struct ILGuideCfg;

namespace Quillmere::UI
{

/// One live step of the novice guide, made by the engine for a row of "Guide" while that row is in
/// play: it knows its trigger key, finds its target on screen, publishes its enter and finish events,
/// opens the window that shows it and reports itself when finished. The engine decides when each of
/// these happens. Main thread.
class ILGuide : public Quillmere::Core::ILObject
{
public:
    static constexpr std::string_view GUIDANCE_UI = "Gudie/ILGuidanceUI";
    static constexpr std::string_view MODULE_UNLOCK_UI = "Gudie/ILModuleUnlockUI";

    int ID = 0;
    const ILGuideCfg* cfg = nullptr;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> mask_target;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> targetUI;
    Quillmere::Define::GuideState state = Quillmere::Define::GuideState::None;
    std::string OpenGuideUIName;
    std::string BeHideUIName;
    bool isReopen = false;
    /// Set by the engine once the step has left the live lists; the object itself is given back to the
    /// pool only when the outermost engine call returns, so code still running for it acts on nothing.
    bool removed = false;

    void Init(const ILGuideCfg& row);
    /// Publishes the enter list, finds the target and opens the window; false when the row is missing,
    /// the target step's target is missing or hidden, or the step was removed by its own enter list.
    bool Enter();
    void EnterCallMethod();
    /// The first segment of the target path (for the logs), empty when there is no path.
    std::string FindTarget();
    void OpenUI(int showType);
    /// State Finish, the finish list, the report and the window closed (the last two only while the step
    /// is still live after its list).
    void Finish();
    void CloseUI();
    void Hide(const std::string& name);
    /// The key the engine registers the step under; empty for none.
    std::string GetTriggerEventStr() const;
    int ShowType() const;
    void Cleanup() override;

private:
    void Publish(const char* logPrefix, const auto& names, const auto& params);
};

}  // namespace Quillmere::UI

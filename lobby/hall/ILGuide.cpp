/*
 * Carries one guide step from its table row through entering, showing, hiding and finishing.
 * Entering publishes the row's enter list first, then resolves the target below the window root,
 * and only then marks the step Playing and opens its dialog. Finishing publishes the finish list
 * before it reports and closes. A handler of either list can remove the step while it runs, so
 * `removed` is read again after each list.
 */
#include "lobby/hall/ILGuide.h"

#include "core/events/EventsManager.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/hall/ILGuidanceUI.h"
#include "lobby/hall/ILGuideLog.h"
#include "lobby/hall/ILGuideMsg.h"
#include "lobby/hall/ILGuideSystem.h"
#include "lobby/hall/ILModuleUnlockUI.h"
#include "lobby/player/ILPlayerMsg.h"

#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Quillmere::UI
{

namespace
{

using Quillmere::Define::GuideShowType;
using Quillmere::Define::GuideState;
using Quillmere::Define::GuideTriggerEventType;

// Letter case is ignored, so "NULL" and "Null" match too; the length test spares the copy for
// other texts.
bool IsNullText(std::string_view text)
{
    if (text.size() != 4)
    {
        return false;
    }
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "null";
}

}  // namespace

void ILGuide::Init(const ILGuideCfg& row)
{
    // A pointer, not a copy: the row has to stay in place until Cleanup drops it.
    cfg = &row;
    ID = row.ID;
    state = GuideState::None;
    OpenGuideUIName.clear();
    BeHideUIName.clear();
    removed = false;
    ILGuideLog::Log("INIT ID:" + std::to_string(ID));
}

int ILGuide::ShowType() const
{
    return cfg != nullptr ? cfg->showType : 0;
}

// Names and parameters pair by index, and a missing or "null" parameter sends the event without
// data. Names {A, B, C} with parameters {"null", "x"} publish A bare, B with "x" and C bare.
void ILGuide::Publish(const char* logPrefix, const auto& names, const auto& params)
{
    if (!names)
    {
        return;
    }
    // A copy: a handler may end the engine's hold on this row's step, never on the row itself, but the
    // names are read after every publication.
    const std::vector<std::string> list = *names;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        ILGuideLog::Log(std::string(logPrefix) + list[i]);
        if (params && i < params->size() && !IsNullText((*params)[i]))
        {
            // The payload is a std::string because PathOf in the engine casts to exactly that
            // type, and any_cast converts nothing.
            Quillmere::Core::EventsManager::Publish(list[i], std::any((*params)[i]));
        }
        else
        {
            Quillmere::Core::EventsManager::Publish(list[i]);
        }
    }
}

void ILGuide::EnterCallMethod()
{
    if (cfg != nullptr)
    {
        Publish("ENTER EVENT: ", cfg->enterCallMethod, cfg->enterMethodParam);
    }
}

std::string ILGuide::FindTarget()
{
    if (cfg == nullptr || cfg->uiPath.empty() || IsNullText(cfg->uiPath))
    {
        return {};
    }
    const std::string& path = cfg->uiPath;
    // "A/B/C" gives the window "A"; without a slash the whole path is taken, so window and target
    // are the same object.
    const std::string first = path.substr(0, path.find('/'));
    dm::engine::scene::Transform* stage =
        WindowManager::IsInited() ? WindowManager::Services().uiRoot : nullptr;
    auto* window = stage != nullptr ? stage->Find(first) : nullptr;
    auto* found = stage != nullptr ? stage->Find(path) : nullptr;
    targetUI = window != nullptr ? &window->GetGameObject() : nullptr;
    mask_target = found != nullptr ? &found->GetGameObject() : nullptr;
    return first;
}

bool ILGuide::Enter()
{
    if (cfg == nullptr)
    {
        return false;
    }
    // Runs before the target search, so a window opened by this list can already hold the target.
    EnterCallMethod();
    if (removed)
    {
        // Skipped by a step its own enter list entered: nothing of it is shown.
        return false;
    }
    const std::string window = FindTarget();
    if (ILGuideSystem::NeedTarget(cfg->showType))
    {
        if (!mask_target)
        {
            ILGuideSystem::Warn("ENTER ID:" + std::to_string(ID) + ", target not find, uiname: " + window +
                                ", target path: " + cfg->uiPath);
            // mask_target is null here, which makes EnterGuide finish the step at once.
            return false;
        }
        if (!mask_target->ActiveInHierarchy())
        {
            ILGuideLog::Log("ENTER ID:" + std::to_string(ID) + ", target is hide, uiname: " + window +
                            ", target path: " + cfg->uiPath);
            // mask_target stays set here, so EnterGuide leaves the step live and a later trigger
            // can try it again.
            return false;
        }
    }
    ILGuideLog::Log("ENTER ID:" + std::to_string(ID));
    state = GuideState::Playing;
    BeHideUIName.clear();
    OpenUI(cfg->showType);
    return true;
}

void ILGuide::OpenUI(int showType)
{
    const auto type = static_cast<GuideShowType>(showType);
    if (type == GuideShowType::None)
    {
        return;
    }
    if (type == GuideShowType::ModuleUnlock)
    {
        int moduleId = 0;
        // The module id is the third parameter, so three are needed. from_chars leaves moduleId at
        // 0 when the text does not start with a number.
        if (cfg->uiParams && cfg->uiParams->size() > 2)
        {
            const std::string& text = (*cfg->uiParams)[2];
            std::from_chars(text.data(), text.data() + text.size(), moduleId);
        }
        ILPlayerMsg::SendGameModuleUnlockLogReportRequest(moduleId);
        // The name is kept from here on so CloseUI knows which dialog belongs to this step.
        OpenGuideUIName = std::string(MODULE_UNLOCK_UI);
        ILGuide* self = this;
        WindowManager::OpenDialog(
            OpenGuideUIName,
            [self, moduleId](BaseWindow& record)
            {
                if (auto ui = std::dynamic_pointer_cast<ILModuleUnlockUI>(record.ILWin))
                {
                    ui->ShowModule(self, moduleId);
                }
            },
            false, false);
        return;
    }
    OpenGuideUIName = std::string(GUIDANCE_UI);
    ILGuide* self = this;
    WindowManager::OpenDialog(
        OpenGuideUIName,
        [self](BaseWindow& record)
        {
            if (auto ui = std::dynamic_pointer_cast<ILGuidanceUI>(record.ILWin))
            {
                ui->ShowGuide(self);
            }
        },
        false, false);
}

void ILGuide::Finish()
{
    // Set before the list is published: ServerTrigger acts only on a Playing step, so a call from
    // a handler cannot finish this one twice.
    state = GuideState::Finish;
    if (cfg != nullptr)
    {
        Publish("FINISH EVENT: ", cfg->finishCallMethod, cfg->finishMethodParam);
    }
    if (removed)
    {
        // Force-skipped by a step its finish list entered: the skip has reported it already.
        return;
    }
    ILGuideLog::Log("FINISH ID: " + std::to_string(ID));
    ILGuideMsg::SendNoviceGuideRequest(ID, {});
    CloseUI();
}

void ILGuide::CloseUI()
{
    if (OpenGuideUIName.empty())
    {
        return;
    }
    // The guide dialog may show the step this one's finish list entered: that one keeps it.
    if (OpenGuideUIName != GUIDANCE_UI || ILGuidanceUI::Showing() == nullptr ||
        ILGuidanceUI::Showing() == this)
    {
        // The unlock dialog is closed in any case, the guidance dialog only while it shows this
        // step or none.
        WindowManager::CloseDialog(OpenGuideUIName, true);
    }
    // An empty name makes a second CloseUI return at once.
    OpenGuideUIName.clear();
}

// The step stays in the engine's live lists. `name` is the window whose hiding lets Uncover bring
// it back; empty means no window is known yet.
void ILGuide::Hide(const std::string& name)
{
    ILGuideLog::Log("HIDe ID : " + std::to_string(ID));
    state = GuideState::Hide;
    BeHideUIName = name;
    CloseUI();
}

std::string ILGuide::GetTriggerEventStr() const
{
    if (cfg == nullptr)
    {
        return {};
    }
    // Window steps share the two common window events, and their triggerEvent is then the window
    // name TriggerEvent compares. For the default case triggerEvent is itself the key.
    switch (static_cast<GuideTriggerEventType>(cfg->triggerEventType))
    {
        case GuideTriggerEventType::None:
            return {};
        case GuideTriggerEventType::OpenUI:
            return std::string(Quillmere::Define::ILEventDefine::SHOW_WINDOW_COMPLETE);
        case GuideTriggerEventType::HideUI:
            return std::string(Quillmere::Define::ILEventDefine::HIDE_WINDOW_COMPLETE);
        default:
            return cfg->triggerEvent;
    }
}

void ILGuide::Cleanup()
{
    // Logged first, since the ID is zeroed below.
    ILGuideLog::Log("RECYCLE ID:" + std::to_string(ID));
    cfg = nullptr;
    mask_target = nullptr;
    ID = 0;
    state = GuideState::None;
    OpenGuideUIName.clear();
    BeHideUIName.clear();
    removed = false;
}

}  // namespace Quillmere::UI

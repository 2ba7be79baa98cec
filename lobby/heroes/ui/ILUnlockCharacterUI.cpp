/*
 * Shows a queue of unlocked heroes on one page. ShowHeroes moves its list into the window and
 * hands it to ShowUI, which keeps a pointer to the list and the closing callback, then calls Show.
 * Show takes ids off the front until the roster knows one, and the confirm button calls it again.
 * With the list used up it turns to Close, which goes back and then runs the callback.
 */
#include "lobby/heroes/ui/ILUnlockCharacterUI.h"

#include "engine/module/ModuleDomain.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"

#include "ui/windows/WindowManager.h"

#include "app/settings/AudioMgr.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ui/ILHeroWindowText.h"

#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

namespace HeroText = Quillmere::UI::HeroWindowText;

void ILUnlockCharacterUI::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    BindLayout(RootObject());
    HookClicks({{btnok.Get(), Click::Bind<&ILUnlockCharacterUI::ClickOkBtnHandler>(this)}}, true);
}

void ILUnlockCharacterUI::Enter()
{
    ILActivity::Enter();
    if (AudioMgr::Play2DAction)
    {
        AudioMgr::Play2DAction(UNLOCK_SOUND);
    }
}

void ILUnlockCharacterUI::ShowHeroes(std::vector<std::int32_t> heroes, std::function<void()> closeCallback)
{
    keptList_ = std::move(heroes);
    // The list must live in the window here: ShowUI stores only its address, and the parameter is
    // gone once this call returns.
    ShowUI(keptList_, std::move(closeCallback));
}

void ILUnlockCharacterUI::ShowUI(std::vector<std::int32_t>& list, std::function<void()> closeCallback)
{
    // The caller's vector is borrowed, not copied, so it has to outlive the page; Hiding and
    // Destroy drop the pointer.
    characterList = &list;
    _closeCallback = std::move(closeCallback);
    Show();
}

void ILUnlockCharacterUI::Show()
{
    // A model the roster lacks is passed over, so the player is never left on an empty page.
    while (characterList != nullptr && !characterList->empty())
    {
        const std::int32_t modelId = characterList->front();
        // The id is erased before the lookup, so an unknown one cannot hold the loop: with {7, 9}
        // and no hero 7, 9 is shown and the list ends empty.
        characterList->erase(characterList->begin());
        if (ILCharacterSystem::Instance()->GetCharacterData(modelId) != nullptr)
        {
            ShowCharacter(modelId);
            return;
        }
        BDebug::LogError("ILUnlockCharacterUI: no hero of model " + std::to_string(modelId));
    }
    Close();
}

void ILUnlockCharacterUI::ShowCharacter(std::int32_t modelId)
{
    const ILCharacterData* hero = ILCharacterSystem::Instance()->GetCharacterData(modelId);
    if (hero == nullptr || hero->cfg == nullptr)
    {
        return;
    }
    HeroText::SetKey(cname.Get(), hero->cfg->nameKey);
    if (auto* icon = cicon.Get())
    {
        KernoExt::SetSprite(*icon, hero->cfg->spriteName);
    }
}

void ILUnlockCharacterUI::Close()
{
    // Hiding forgets the callback: it is taken first.
    std::function<void()> callback = std::move(_closeCallback);
    // A moved-from std::function has no promised content, so it is emptied explicitly.
    _closeCallback = {};
    WindowManager::Back(std::string(UINAME), WindowType::Window);
    if (callback)
    {
        callback();
    }
}

void ILUnlockCharacterUI::Hiding()
{
    _closeCallback = {};
    characterList = nullptr;
    ILActivity::Hiding();
}

void ILUnlockCharacterUI::Destroy()
{
    _closeCallback = {};
    HookClicks({{btnok.Get(), Click::Bind<&ILUnlockCharacterUI::ClickOkBtnHandler>(this)}}, false);
    characterList = nullptr;
    ILActivity::Destroy();
}

void ILUnlockCharacterUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILUnlockCharacterUI>(WindowClassName(UINAME), domain.FindClass(ILActivity::kClassName))
        .Method("ShowHeroes", &ILUnlockCharacterUI::ShowHeroes);
}

}  // namespace Quillmere::UI

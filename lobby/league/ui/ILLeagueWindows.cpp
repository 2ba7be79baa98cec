/*
 * Gives the league system a callback that opens the league window at a trophy value, and passes
 * the module domain on for the league's window classes.
 */
#include "lobby/league/ui/ILLeagueWindows.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/window/WindowClasses.h"
#include "lobby/league/ILLeagueSystem.h"
#include "lobby/league/ui/ILLeagueOpenUI.h"
#include "lobby/league/ui/ILLeagueUI.h"

namespace Quillmere::UI
{

void ILLeagueWindows::Install()
{
    ILLeagueSystem::openWindow = [](int trophyValue)
    {
        // trophyValue is captured by value because the inner callback may run after the outer call
        // has returned.
        WindowManager::OpenWindow(std::string(ILLeagueUI::UINAME),
                                  [trophyValue](BaseWindow& opened)
                                  {
                                      // The cast yields null when the opened window holds no
                                      // ILLeagueUI, and the jump is then skipped.
                                      if (auto* window = dynamic_cast<ILLeagueUI*>(opened.ILWin.get()))
                                      {
                                          window->JumpTo(trophyValue);
                                      }
                                  });
    };
}

void ILLeagueWindows::Define(dm::engine::module::ModuleDomain& domain)
{
    ILLeagueUI::Define(domain);
    DefineWindowClass<ILLeagueOpenUI, ILActivity>(domain);
}

}  // namespace Quillmere::UI

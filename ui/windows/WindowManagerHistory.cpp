#include "core/log/BDebug.h"

#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowTables.h"

namespace Quillmere::UI
{

using detail::LayerOf;
using detail::Tables;

void WindowManager::Push(HistoryCookiePtr cookie)
{
    if (!cookie)
    {
        return;
    }
    auto& stack = Tables().histories;
    // Only the two newest entries are compared: a name may come again deeper down.
    const bool sameAsTop = !stack.empty() && stack.back()->moduleName == cookie->moduleName;
    const bool sameAsSecond = stack.size() >= 2 && stack[stack.size() - 2]->moduleName == cookie->moduleName;
    if (sameAsTop || sameAsSecond)
    {
        HistoryCookiePool::Recycle(std::move(cookie));
        return;
    }
    stack.push_back(std::move(cookie));
}

HistoryCookiePtr WindowManager::Pop()
{
    auto& stack = Tables().histories;
    if (stack.empty())
    {
        return nullptr;
    }
    HistoryCookiePtr top = std::move(stack.back());
    stack.pop_back();
    return top;
}

int WindowManager::GetHistoryCount()
{
    return static_cast<int>(Tables().histories.size());
}

const std::vector<HistoryCookiePtr>& WindowManager::GetHistories()
{
    return Tables().histories;
}

void WindowManager::CheckShiftTopHistory(const std::string& mname)
{
    auto& stack = Tables().histories;
    while (!stack.empty() && stack.back()->moduleName == mname)
    {
        HistoryCookiePtr top = std::move(stack.back());
        stack.pop_back();
        HistoryCookiePool::Recycle(std::move(top));
    }
    // Deeper entries of the same window are discarded, not pooled.
    std::erase_if(stack, [&mname](const HistoryCookiePtr& c) { return c->moduleName == mname; });
}

void WindowManager::Clear()
{
    Tables().histories.clear();
}

void WindowManager::ClearHistory()
{
    Clear();
}

void WindowManager::Destroy()
{
    Clear();
}

bool WindowManager::Back()
{
    HistoryCookiePtr cookie = Pop();
    if (!cookie || cookie->moduleName.empty())
    {
        return false;
    }
    // The window copies what it needs in SetHistoryCookie; the cookie is emptied right after.
    const std::string name = cookie->moduleName;
    return OpenWindowWithHistory(
        name,
        [cookie](BaseWindow& win)
        {
            win.SetHistoryCookie(cookie);
            HistoryCookiePool::Recycle(cookie);
        },
        cookie->wintype, cookie->offsetDepth, cookie->closeOther, cookie->dontDestroy, false);
}

void WindowManager::Back(const std::string& name, WindowType wintype)
{
    if (Tables().histories.empty())
    {
        CloseWindow(name, wintype, false);
        return;
    }
    // A full-screen window is not closed here: it becomes a zombie and goes when the next one is up.
    if (wintype != WindowType::Window)
    {
        CloseWindow(name, wintype, false);
    }
    LockToOpenUI();
    // A full-screen window waits for the reopened one to replace it; when nothing reopens
    // (a nameless entry, a window that cannot load) it would stay up for good.
    if (!Back() && wintype == WindowType::Window)
    {
        CloseWindow(name, wintype, false);
    }
}

void WindowManager::CloseStackTopUI()
{
    auto& t = Tables();
    if (t.isAbleCheckTopClose && t.inited)
    {
        for (WindowType type : {WindowType::TopDialog, WindowType::Dialog, WindowType::Window})
        {
            auto* shown = GetWindowShowByType(type);
            if (shown == nullptr || shown->empty() || !shown->back())
            {
                continue;
            }
            BaseWindowPtr top = shown->back();
            if (top->AbleCancelClose())
            {
                Back(top->name, type);
                return;
            }
        }
    }
    if (auto& exit = Tables().services.showExitGameUI)
    {
        auto keep = exit;
        keep();
    }
}

void WindowManager::OnPressCancelKeyHandler(Quillmere::Core::EventData& /*evt*/)
{
    BDebug::Log("OnPressCancelKeyHandler---");
    CloseStackTopUI();
}

void WindowManager::SetIsAbleCheckTopClose(bool isabled)
{
    Tables().isAbleCheckTopClose = isabled;
}

bool WindowManager::IsAbleCheckTopClose()
{
    return Tables().isAbleCheckTopClose;
}

}  // namespace Quillmere::UI

/*
 * Gives the window tests two controllers whose life-cycle calls land in one shared log, so that a
 * test can compare the exact order in which the window manager drove them. One is a native class
 * reached through virtual calls, the other a lobby-module class reached by method name, and both
 * write entries of the same form. The log lives as long as the process, so a test has to begin by
 * clearing it. Both controllers build their history cookies with the same helper, which lets a
 * restored window be recognised by its text.
 */
#pragma once

#include "engine/module/ModuleDomain.h"

#include "ui/windows/BaseWindow.h"
#include "ui/windows/HistoryCookie.h"
#include "ui/windows/SWindow.h"
#include "ui/windows/WindowManager.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{

/// Every life-cycle call any test window got, as "<short name>.<call>", in order.
inline std::vector<std::string>& Calls()
{
    // A static inside an inline function is one object for the whole program, so controllers and
    // tests in different source files share this log.
    static std::vector<std::string> calls;
    return calls;
}

/// The calls that start with `prefix`.
inline std::vector<std::string> CallsOf(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& c : Calls())
    {
        // With a start of 0, rfind can match just at the front, so this is a prefix test. Keep the
        // dot in the prefix: "T1" also takes "T10.Init", while "T1." does not.
        if (c.rfind(prefix, 0) == 0)
        {
            out.push_back(c);
        }
    }
    return out;
}

/// A history entry that keeps "<tag>-state" and reopens in front.
inline Quillmere::UI::HistoryCookiePtr StateCookie(const std::string& tag)
{
    auto cookie = Quillmere::UI::HistoryCookiePool::GetObj();
    // The slot receives a std::string, the exact type LobbyWindow::SetHistoryCookie casts back to;
    // a plain character pointer stored here would make that cast throw.
    cookie->takeparams[0] = tag + "-state";
    cookie->offsetDepth = -1;
    return cookie;
}

/// A native controller that records its calls; it may leave history, refuse the back key, and run a
/// hook from Init, Enter or Tick.
class RecordingWindow : public Quillmere::UI::SWindow
{
public:
    std::string tag;
    bool history = false;
    bool cancelClose = true;
    std::any restored;
    std::function<void(RecordingWindow&)> onInit;
    std::function<void(RecordingWindow&)> onTick;

    void Init(Quillmere::UI::BaseWindow& win) override
    {
        SWindow::Init(win);
        // "Test/A" has its slash at index 4 and gives the tag "A"; a name without a slash is taken
        // whole. The tag must be set before the first Record, which puts it in front of the call.
        auto slash = win.name.rfind('/');
        tag = slash == std::string::npos ? win.name : win.name.substr(slash + 1);
        Record("Init");
        // The hook runs after the entry is written, so whatever it makes the manager do appears
        // behind "Init" in the log.
        if (onInit)
        {
            onInit(*this);
        }
    }
    void Enter() override { Record("Enter"); }
    void OnOrderChange() override { Record("OnOrderChange"); }
    void OnAdapterLayout(float x) override
    {
        // Cutting the float to an int keeps the entry short: 0.0f gives "0", where std::to_string
        // on the float would give "0.000000".
        Record("OnAdapterLayout " + std::to_string(static_cast<int>(x)));
    }
    // This query and GetHistoryCookie leave no entry, so expected lists in tests need not allow
    // for how often the manager asks.
    bool AbleCancelClose() override { return cancelClose; }
    Quillmere::UI::HistoryCookiePtr GetHistoryCookie() override
    {
        if (!history)
        {
            return nullptr;
        }
        return StateCookie(tag);
    }
    void SetHistoryCookie(const Quillmere::UI::HistoryCookiePtr& cookie) override
    {
        // Keeps a copy of the value, independent of what later happens to the cookie; a null
        // cookie leaves it empty.
        restored = cookie ? cookie->takeparams[0] : std::any();
        Record("SetHistoryCookie");
    }
    void Refresh() override { Record("Refresh"); }
    void Tick() override
    {
        Record("Tick");
        if (onTick)
        {
            onTick(*this);
        }
    }
    void Hiding() override { Record("Hiding"); }
    void Destroy() override
    {
        Record("Destroy");
        SWindow::Destroy();
    }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }

private:
    void Record(const std::string& call) { Calls().push_back(tag + "." + call); }
};

/// A lobby-module window class: every call by name is recorded the same way.
class LobbyWindow : public engine::module::ModuleObject
{
public:
    std::string tag = "?";
    bool history = true;
    /// As the lobby's full-screen base does once it has appeared.
    bool clearZombiesOnEnter = true;

    void Init(Quillmere::UI::BaseWindowPtr win)
    {
        auto slash = win ? win->name.rfind('/') : std::string::npos;
        tag = win ? (slash == std::string::npos ? win->name : win->name.substr(slash + 1)) : "?";
        Record("Init");
    }
    void Enter()
    {
        Record("Enter");
        if (clearZombiesOnEnter)
        {
            // Calls back into the manager while Enter is still running, so the manager's state
            // must hold up to being re-entered at this point.
            Quillmere::UI::WindowManager::ClearZombiesUI();
        }
    }
    void Appeared() { Record("Appeared"); }
    void OnOrderChange() { Record("OnOrderChange"); }
    void OnAdapterLayout(float x) { Record("OnAdapterLayout " + std::to_string(static_cast<int>(x))); }
    bool AbleCancelClose() { return true; }
    Quillmere::UI::HistoryCookiePtr GetHistoryCookie()
    {
        if (!history)
        {
            return nullptr;
        }
        return StateCookie(tag);
    }
    void SetHistoryCookie(Quillmere::UI::HistoryCookiePtr cookie)
    {
        // A cookie made for "LobbyA" is logged as "LobbyA.SetHistoryCookie LobbyA-state"; a null
        // cookie or an empty slot ends in "none".
        Record(std::string("SetHistoryCookie ") + (cookie && cookie->takeparams[0].has_value()
                                                       ? std::any_cast<std::string>(cookie->takeparams[0])
                                                       : "none"));
    }
    void Refresh() { Record("Refresh"); }
    void Tick() { Record("Tick"); }
    void Hiding() { Record("Hiding"); }
    void OnApplicationPause(bool paused) { Record(paused ? "Pause" : "Resume"); }
    void Destroy() { Record("Destroy"); }

private:
    void Record(const std::string& call) { Calls().push_back(tag + "." + call); }
};

/// Defines "Quillmere.UI.<shortName>" in the domain as a LobbyWindow with every window operation.
inline engine::module::ModuleClass& DefineLobbyWindow(engine::module::ModuleDomain& domain,
                                                      const std::string& shortName)
{
    // Operations are found by the text given here, so a misspelt one compiles and is simply absent
    // at run time. The class name must be the prefix plus the last part of the window path:
    // "Test/LobbyA" needs "Quillmere.UI.LobbyA".
    auto& c = domain.DefineClass<LobbyWindow>("Quillmere.UI." + shortName);
    c.Method("Init", &LobbyWindow::Init)
        .Method("Enter", &LobbyWindow::Enter)
        .Method("Appeared", &LobbyWindow::Appeared)
        .Method("OnOrderChange", &LobbyWindow::OnOrderChange)
        .Method("OnAdapterLayout", &LobbyWindow::OnAdapterLayout)
        .Method("AbleCancelClose", &LobbyWindow::AbleCancelClose)
        .Method("GetHistoryCookie", &LobbyWindow::GetHistoryCookie)
        .Method("SetHistoryCookie", &LobbyWindow::SetHistoryCookie)
        .Method("Refresh", &LobbyWindow::Refresh)
        .Method("Tick", &LobbyWindow::Tick)
        .Method("Hiding", &LobbyWindow::Hiding)
        .Method("OnApplicationPause", &LobbyWindow::OnApplicationPause)
        .Method("Destroy", &LobbyWindow::Destroy);
    return c;
}

}  // namespace dm::tests

/*
 * Builds a fresh content folder and window harness for each test, then registers a controller for
 * each panel, so that a test can open windows by path straight away. The static helpers look up a
 * window's wrapper and read its order, plane distance or native controller, answering with a null
 * or -1 when there is nothing to read. Setup also clears the shared call log, which would
 * otherwise still hold the previous test's entries.
 */
#pragma once

#include "engine/ui/Canvas.h"

#include "ui/windows/WindowManager.h"

#include "tests/support/LogCapture.h"
#include "tests/ui/support/TestContent.h"
#include "tests/ui/support/WindowHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWindows.h"

namespace dm::tests
{

/// Panels Test/A .. Test/F and Test/T0 .. Test/T11 with native recording controllers, and Test/LobbyA ..
/// Test/LobbyC with lobby-module controllers, over the sample content.
class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Calls().clear();
        std::map<std::string, std::string> panels;
        for (const char* n : {"A", "B", "C", "D", "E", "F", "LobbyA", "LobbyB", "LobbyC"})
        {
            panels[std::string("Test/") + n] = TestContent::Panel(n);
        }
        for (int i = 0; i < 12; ++i)
        {
            panels["Test/T" + std::to_string(i)] = TestContent::Panel("T" + std::to_string(i));
        }
        content_ = std::make_unique<TestContent>(panels);
        // The harness is given the content's root, so the content has to exist first; the lobby
        // classes below need the harness's domain, so they follow it.
        h = std::make_unique<WindowHarness>(1920, 1080, content_->Root());
        for (const char* n : {"A", "B", "C", "D", "E", "F"})
        {
            Quillmere::UI::WindowManager::RegisterNativeWindow<RecordingWindow>(std::string("Quillmere.UI.") +
                                                                                n);
        }
        for (int i = 0; i < 12; ++i)
        {
            Quillmere::UI::WindowManager::RegisterNativeWindow<RecordingWindow>("Quillmere.UI.T" +
                                                                                std::to_string(i));
        }
        for (const char* n : {"LobbyA", "LobbyB", "LobbyC"})
        {
            DefineLobbyWindow(h->Domain(), n);
        }
    }
    void TearDown() override
    {
        // The harness goes before the content it was built on.
        h.reset();
        content_.reset();
    }

    static Quillmere::UI::BaseWindow* Cached(Quillmere::UI::WindowType layer, const std::string& name)
    {
        return Quillmere::UI::WindowManager::GetWindowCacheByName(layer, name);
    }
    static int OrderOf(Quillmere::UI::BaseWindow* w)
    {
        // No order expected in the tests is -1, so a missing window or canvas shows up as a plain
        // mismatch instead of a null access.
        return w != nullptr && w->windowRoot ? w->windowRoot->sortingOrder : -1;
    }
    static float PlaneOf(Quillmere::UI::BaseWindow* w)
    {
        return w != nullptr && w->windowRoot ? w->windowRoot->planeDistance : -1.0f;
    }
    static RecordingWindow* Native(Quillmere::UI::BaseWindow* w)
    {
        // Also null when the controller is not a RecordingWindow or the wrapper has no native
        // controller.
        return w != nullptr ? dynamic_cast<RecordingWindow*>(w->SWin.get()) : nullptr;
    }
    /// Opens a native window on a layer in front.
    static void OpenNative(const std::string& name,
                           Quillmere::UI::WindowType layer = Quillmere::UI::WindowType::Window,
                           int offset = -1, bool closeOther = false, bool dontDestroy = false)
    {
        // The closing true asks for a native controller; with false the manager looks for a
        // lobby-module class.
        Quillmere::UI::WindowManager::OpenWindow(name, {}, layer, offset, closeOther, dontDestroy, true);
    }

    std::unique_ptr<TestContent> content_;
    std::unique_ptr<WindowHarness> h;
};

}  // namespace dm::tests

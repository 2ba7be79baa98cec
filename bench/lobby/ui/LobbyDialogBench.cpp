#include "ui/windows/WindowManager.h"

#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/window/ILMessageBoxUI.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

using Quillmere::UI::ILMessageBoxUI;
using Quillmere::UI::WindowManager;

// Opening the lobby's message box and closing it again: filled through the shortcut, shown on the
// Dialog layer, closed without history. Reused from the hidden list (1) or made from its template
// each time and destroyed (0).
void BM_LobbyDialogOpenClose(benchmark::State& state)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    dm::tests::LobbyHarness h;
    const bool reuse = state.range(0) != 0;
    const std::string name(ILMessageBoxUI::UINAME);
    for (auto _ : state)
    {
        Quillmere::Tool::ILUtil::MessageBoxTwoBtn("Sell it?", {}, 0);
        if (reuse)
        {
            WindowManager::CloseDialog(name, false);
        }
        else
        {
            WindowManager::DestroyDialog(name);
        }
        state.PauseTiming();
        h.RunFrames(1);  // what the frame owes the window: posted calls and end-of-frame destroys
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LobbyDialogOpenClose)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

/*
 * Turns an int array into a module jump. An accepted Goto stamps the time, clears the stored
 * follow-up, closes the dialogs and keeps the array, whose first element decides whether Goto1
 * sends the rest to the navigator.
 */
#include "lobby/base/goto/GotoMgr.h"

#include "core/log/BDebug.h"
#include "core/time/TimeTool.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/unlock/LocationToMgr.h"

namespace Quillmere::UI
{

void GotoMgr::Goto(const std::vector<int>& cparams)
{
    const std::int64_t now = Drakmoor2::Tools::TimeTool::ServerMillisec();
    // The bound is inclusive: with a spacing of 1000, a call 1000 ms after the last is dropped and
    // one after 1001 ms passes.
    if (now - lastTaskTime <= lastTaskSpace)
    {
        return;
    }
    lastTaskTime = now;
    callBack = {};
    if (cparams.empty())
    {
        return;
    }
    PreGoto();
    ParserParams(cparams);
}

bool GotoMgr::Goto()
{
    if (!callBack)
    {
        return false;
    }
    callBack();
    return true;
}

void GotoMgr::PreGoto()
{
    WindowManager::CloseAllDialogs();
}

void GotoMgr::ParserParams(const std::vector<int>& cparams)
{
    _params = cparams;
    if (!_params.empty() && _params[0] == MODULE_JUMP)
    {
        Goto1();
    }
}

void GotoMgr::Goto1()
{
    if (_params.size() < 2)
    {
        BDebug::LogError("跳转类型1跳转参数错误  任务id " + std::to_string(taskid));
        return;
    }
    // Every slot is written because jumparam is static and would otherwise carry values from the
    // previous jump: {1, 5, 7} gives {5, 7, 0}, and elements past the fourth are ignored.
    for (std::size_t i = 0; i < jumparam.size(); ++i)
    {
        jumparam[i] = i + 1 < _params.size() ? _params[i + 1] : 0;
    }
    Quillmere::Core::LocationToMgr::Instance()->LocationTo(
        std::vector<int>(jumparam.begin(), jumparam.end()));
}

void GotoMgr::InternalRelease()
{
    _params.clear();
    taskid = 0;
}

}  // namespace Quillmere::UI

/*
 * Runs a number up or down on a label. Jump stores the range and affixes, picks the step size and
 * shows the start value; Update then feeds frame time to Step, which moves the result and rewrites
 * the label until the end is reached.
 */
#include "ui/text/UINumberJump.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/util/KernoExt.h"
#include "core/util/StringExt.h"
#include "core/util/UtilText.h"

#include <cmath>

TextRe& UINumberJump::Label()
{
    if (!label)
    {
        label = &KernoExt::GetOrAddComponent<TextRe>(GetGameObject());
    }
    return *label;
}

void UINumberJump::Awake()
{
    Label();
}

void UINumberJump::SetText(const std::string& txt, const std::string& pre, const std::string& suf)
{
    Label().SetTextNoLocalization(pre + txt + suf);
}

void UINumberJump::Stop()
{
    isEnd = true;
    result = end;
    start = end;
}

void UINumberJump::Clear()
{
    start = end = time = result = 0.0f;
    _pre.clear();
    _suf.clear();
    isEnd = true;
}

float UINumberJump::getDelta() const
{
    // Picks the step: 0 to 7 moves by 1, 0 to 30 by 5, and 0 to 700 by 700 / 7 = 100 with the
    // default jumpTimes. Falling counts always divide, so their step is negative.
    const float d = end - start;
    if (d > 0.0f && d <= 10.0f)
    {
        return 1.0f;
    }
    if (d > 10.0f && d <= 50.0f)
    {
        return 5.0f;
    }
    return d / jumpTimes;
}

void UINumberJump::Jump(int startValue, int endValue, const std::string& pre, const std::string& suf)
{
    Clear();
    _pre = pre;
    _suf = suf;
    result = start = static_cast<float>(startValue);
    end = static_cast<float>(endValue);
    delta = getDelta();
    isEnd = false;
    SetText(StringExt::ToCacheString(startValue), _pre, _suf);
}

void UINumberJump::Step(float frameTime)
{
    if (isEnd)
    {
        return;
    }
    time += frameTime;
    if (!(time > kStepSeconds))
    {
        return;
    }
    // Time left over is dropped, so a slow frame makes one step, not several.
    time = 0.0f;
    result += delta;
    // From 0 to 12 the results are 5, 10, 15; Stop pulls the 15 back to 12 before it is shown.
    // Equal values end on the first step.
    if ((delta > 0.0f && result >= end) || (delta <= 0.0f && result <= end))
    {
        Stop();
    }
    SetText(Util::GetTextNumberLongKMBT(static_cast<std::int64_t>(std::trunc(result))), _pre, _suf);
}

void UINumberJump::Update()
{
    Step(GetWorld().Time().deltaTime);
}

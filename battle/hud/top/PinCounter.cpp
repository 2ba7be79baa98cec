/*
 * Reads the battle connection's delay each frame and, on some frames, writes it to a label and
 * colours that label and its decoration.
 */
#include "battle/hud/top/PinCounter.h"

#include "battle/entity/BattleContext.h"
#include "battle/world/GamePlayNetwork.h"

// A value equal to a limit gets the better colour: by default 60 is Good, 61 to 100 Okay and 101
// Bad.
dm::engine::render::Color PinCounter::ColorOf(int ping) const
{
    if (ping > BadBelow)
    {
        return Bad;
    }
    return ping > OkayBelow ? Okay : Good;
}

void PinCounter::Start()
{
    if (TextRe* label = txt_Ping.Get())
    {
        label->SetTextNoLocalization("");
    }
}

void PinCounter::Update()
{
    // Without a battle connection the figure reads 0.
    auto* network = GamePlay::BattleContext::Current().FindSlot<GamePlayNetwork>();
    _ping = network != nullptr ? 2 * network->RTTS() : 0;
    // The index runs from 0 to UpdateTextEvery + 1 and wraps; with 1 it goes 1, 2, 0, so one frame
    // in three writes.
    TextUpdateIndex = TextUpdateIndex > UpdateTextEvery ? 0 : TextUpdateIndex + 1;
    if (TextUpdateIndex != UpdateTextEvery)
    {
        return;
    }
    const auto color = ColorOf(_ping);
    if (TextRe* label = txt_Ping.Get())
    {
        label->SetText(_ping);
        label->color = color;
        label->SetVerticesDirty();
    }
    if (TextRe* decorate = txt_decorate.Get())
    {
        decorate->color = color;
        decorate->SetVerticesDirty();
    }
}

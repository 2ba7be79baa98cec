/*
 * Turns typed text and panel controls into operator orders, cheat calls and configuration
 * switches. GMInit stores references to the panel's controls in static fields and GMAddEvent
 * attaches the handlers to them, so GMInit has to come first. A typed command goes through
 * GMCommand::Parse to a branch on its name, which reads the numbers before it hands them to
 * GMOrders. Results come back later through callbacks, as a log line or an alert.
 */
#include "lobby/gm/ILGMTools.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"

#include "ui/system/UtilWindows.h"

#include "app/config/Configuration.h"
#include "lobby/gm/GMCommand.h"
#include "lobby/gm/GMOrders.h"

#include "generated/protocol/operator.dm.h"

#include <stdexcept>

namespace Quillmere::Tool
{

namespace
{

// Logs before throwing because the click handler catches the exception and drops its text. Since
// it never returns, callers may dereference their optionals right after the check.
[[noreturn]] void Refuse(const std::string& why)
{
    BDebug::LogError("GM: " + why);
    throw std::invalid_argument(why);
}

void Alert(const std::string& text)
{
    Util::ShowAlert(text, Quillmere::Define::AlertType::Top);
}

// Each toggle sets one switch to a fixed value whichever way it was flipped.
void Bind(const dm::engine::scene::Ref<dm::engine::ui::Toggle>& toggle, bool LocalConfig::*flag, bool value)
{
    // A control that was not found on the panel is skipped.
    if (auto* t = toggle.Get())
    {
        // The member pointer is captured by value and the configuration is looked up when the
        // toggle flips, so one listener body serves any bool switch of LocalConfig.
        t->onValueChanged.AddListener([flag, value](bool) { Configuration::localConfig().*flag = value; });
    }
}

void Click(const dm::engine::scene::Ref<dm::engine::ui::Button>& button, void (*handler)())
{
    ExtensionUtil::AddClickEvent(button.Get(), ExtensionUtil::ClickCallback(handler));
}

}  // namespace

void ILGMTools::GMInit(dm::engine::scene::GameObject* panel)
{
    root = panel;
    // A null panel clears the root, which makes HidePanel do nothing, and leaves the control
    // references as they were.
    if (panel == nullptr)
    {
        return;
    }
    auto& t = panel->GetTransform();
    itemText = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "add/Text");
    itemConfirm_Btn = ExtensionUtil::FindComponent<dm::engine::ui::Button>(t, "add/confirmBtn");
    quickGetBtn = ExtensionUtil::FindComponent<dm::engine::ui::Button>(t, "quickGetBtn");
    tog_SkipGuide_open = ExtensionUtil::FindComponent<dm::engine::ui::Toggle>(t, "SkipGuide/open");
    tog_SkipGuide_off = ExtensionUtil::FindComponent<dm::engine::ui::Toggle>(t, "SkipGuide/off");
    tog_AiMovement_open = ExtensionUtil::FindComponent<dm::engine::ui::Toggle>(t, "AiMovement/open");
    tog_AiMovement_off = ExtensionUtil::FindComponent<dm::engine::ui::Toggle>(t, "AiMovement/off");
    tog_AiAttack_open = ExtensionUtil::FindComponent<dm::engine::ui::Toggle>(t, "AiAttack/open");
    tog_AiAttack_off = ExtensionUtil::FindComponent<dm::engine::ui::Toggle>(t, "AiAttack/off");
    tog_Invincible_open = ExtensionUtil::FindComponent<dm::engine::ui::Toggle>(t, "Invincible/open");
    tog_Invincible_off = ExtensionUtil::FindComponent<dm::engine::ui::Toggle>(t, "Invincible/off");
    aiCountText = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "AiCount/Text");
    aiCountConfirm_Btn = ExtensionUtil::FindComponent<dm::engine::ui::Button>(t, "AiCount/confirmBtn");
}

void ILGMTools::GMAddEvent()
{
    Click(itemConfirm_Btn, &GMToolServer);
    Click(aiCountConfirm_Btn, &AICountBtn);
    Click(quickGetBtn, &QuickGetItemBtn);
    Click(OpenAllLevelBtn, &OpenAllLevel);
    Bind(tog_SkipGuide_open, &LocalConfig::skipGudiance, true);
    Bind(tog_SkipGuide_off, &LocalConfig::skipGudiance, false);
    Bind(tog_AiMovement_open, &LocalConfig::AiMovement, true);
    Bind(tog_AiMovement_off, &LocalConfig::AiMovement, false);
    Bind(tog_AiAttack_open, &LocalConfig::AiAttack, true);
    Bind(tog_AiAttack_off, &LocalConfig::AiAttack, false);
    // "open" means on here too, as for every other pair and on the hall's console.
    Bind(tog_Invincible_open, &LocalConfig::Invincible, true);
    Bind(tog_Invincible_off, &LocalConfig::Invincible, false);
}

void ILGMTools::HidePanel()
{
    // A quick-get answer can arrive after the panel has gone, so the root is asked for again at
    // each call.
    if (auto* panel = root.Get())
    {
        panel->SetActive(false);
    }
}

void ILGMTools::GMToolServer()
{
    // A click never throws: a malformed command has been logged and the panel stays open.
    try
    {
        GMOperate(itemText ? itemText->text : std::string());
    }
    catch (const std::invalid_argument&)
    {
        return;
    }
    // The panel closes once the command has been handled, not when the server answers. An unknown
    // name also ends here, because GMOperate ignores it.
    HidePanel();
}

void ILGMTools::AICountBtn()
{
    // A bare GMCommand with one argument borrows its number parser, so the typed count follows the
    // same rules as a command's arguments.
    GMCommand count;
    count.args.push_back(aiCountText ? aiCountText->text : std::string());
    const auto value = count.Int(0);
    if (!value)
    {
        BDebug::LogError("GM: the bot count is not a number");
        return;
    }
    // Without an installed hook the count is dropped and the panel still closes.
    if (GMBattleCheats::aiCount)
    {
        GMBattleCheats::aiCount(*value);
    }
    HidePanel();
}

void ILGMTools::GMOperate(std::string_view text)
{
    const GMCommand command = GMCommand::Parse(text);
    if (command.name == "item")
    {
        const auto id = command.Int(0);
        // Only an absent count defaults to 1: item_1001 asks for one piece and item_1001_5 for
        // five, while item_1001_x leaves the count empty and is refused.
        const auto count = command.args.size() < 2 ? std::optional<std::int32_t>(1) : command.Int(1);
        if (!id || !count)
        {
            Refuse("item needs an item id and an optional count");
        }
        GMOrders::AddItem(*id, *count,
                          [](const Com::Quillmere::Drakmoor2::Protocol::Msg::GMxOrderAddItemRespond& answer)
                          {
                              BDebug::Log("AddItemRespond,ResultType:" + std::to_string(answer.ResultType()) +
                                              ",num:" + std::to_string(answer.InsufficientNumber()),
                                          BDebug::DebugColor::white);
                          });
    }
    else if (command.name == "level")
    {
        const auto type = command.Int(0);
        const auto chapter = command.Int(1);
        const auto level = command.Int(2);
        if (!type || !chapter || !level)
        {
            Refuse("level needs a chapter type, a chapter and a level");
        }
        GMOrders::ChangeCheckPoint(*type, *chapter, *level,
                                   [](std::int32_t result)
                                   { Alert(result != 0 ? "关卡信息改变失败" : "关卡信息改变成功"); });
    }
    else if (command.name == "openalllevel")
    {
        OpenAllLevel();
    }
    else if (command.name == "challenge")
    {
        // Unlike item and level, a challenge without a valid level id is not refused: nothing is
        // sent, nothing is thrown, and the panel closes.
        if (const auto level = command.Int(0))
        {
            GMOrders::ResetChallenge(*level, [] { Alert("修改挑战副本进度完成,不好使就重启"); });
        }
    }
    else if (command.name == "quickget")
    {
        QuickGetItemBtn();
    }
}

void ILGMTools::QuickGetItemBtn()
{
    // The panel hides when the answer arrives, refused or not. A request that fails runs no
    // callback, so after a click on the button the panel then stays open.
    GMOrders::QuickGet(
        [](bool refused)
        {
            if (refused)
            {
                Alert("一键添加失败");
            }
            HidePanel();
        });
}

void ILGMTools::OpenAllLevel()
{
    // GMOrders hands over the finished text, so Alert itself can serve as the callback.
    GMOrders::OpenAllLevel(&Alert);
}

}  // namespace Quillmere::Tool

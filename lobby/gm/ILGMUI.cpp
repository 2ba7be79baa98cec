/*
 * Runs a console window that sends operator orders, fires battle cheats and shows configuration
 * switches as toggle pairs. Init builds the switch table and binds the window's nodes, Enter
 * copies the configuration into the toggles, and OnSubscribe adds or removes the listeners. Typed
 * text passes through GMOperate, whose false result keeps the window open; the other buttons act
 * and close at once. The callbacks given to GMOrders hold no pointer to the window, so an answer
 * may arrive after it has closed.
 */
#include "lobby/gm/ILGMUI.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "app/config/Configuration.h"
#include "lobby/gm/GMCommand.h"
#include "lobby/gm/GMOrders.h"

#include "generated/protocol/operator.dm.h"

namespace Quillmere::UI
{

using Quillmere::Tool::GMBattleCheats;
using Quillmere::Tool::GMCommand;
using Quillmere::Tool::GMOrders;

namespace
{

void Alert(const std::string& text)
{
    Util::ShowAlert(text, Quillmere::Define::AlertType::Top);
}

bool Malformed(const std::string& why)
{
    BDebug::LogError("ILGMUI: " + why);
    return false;
}

}  // namespace

void ILGMUI::Init(BaseWindowPtr win)
{
    // The table is filled before the binding can fail, so Enter and OnSubscribe still find its
    // entries; without a body their toggle references stay empty and are skipped. Assigning it
    // anew also resets the listener ids to -1, so Init must not run while listeners are attached.
    switches = {
        {"SkipGuide", &LocalConfig::skipGudiance, {}, {}},
        {"AiMovement", &LocalConfig::AiMovement, {}, {}},
        {"AiAttack", &LocalConfig::AiAttack, {}, {}},
        {"Invincible", &LocalConfig::Invincible, {}, {}},
    };
    auto* body = InitBound<ILGMUINodes>(win, *this);
    if (body == nullptr)
    {
        return;
    }
    auto& t = *body;
    for (SwitchPair& pair : switches)
    {
        // The path names the pair's parent node: SkipGuide gives SkipGuide/open and SkipGuide/off.
        pair.open = ExtensionUtil::GetComponent<dm::engine::ui::Toggle>(t, std::string(pair.path) + "/open");
        pair.off = ExtensionUtil::GetComponent<dm::engine::ui::Toggle>(t, std::string(pair.path) + "/off");
    }
}

void ILGMUI::Enter()
{
    ILHookedWindow::Enter();
    for (SwitchPair& pair : switches)
    {
        // Both halves are set from the one flag: with AiAttack false, open is shown off and off is
        // shown on. Setting them without notifying keeps this refresh from running listeners that
        // write to the configuration.
        const bool on = Configuration::localConfig().*pair.flag;
        if (auto* open = pair.open.Get())
        {
            open->SetIsOnWithoutNotify(on);
        }
        if (auto* off = pair.off.Get())
        {
            off->SetIsOnWithoutNotify(!on);
        }
    }
}

void ILGMUI::OnSubscribe(bool on)
{
    // The same list serves both directions, so a button added here is also released when the
    // window unsubscribes.
    HookClicks({{itemConfirm_Btn.Get(), Click::Bind<&ILGMUI::ConfirmOnClick>(this)},
                {quickGetBtn.Get(), Click::Bind<&ILGMUI::QuickGetItemBtn>(this)},
                {aiCountConfirm_Btn.Get(), Click::Bind<&ILGMUI::AICountBtn>(this)},
                {battleWin_Btn.Get(), Click::Bind<&ILGMUI::BattleWinOnClick>(this)},
                {battleFail_Btn.Get(), Click::Bind<&ILGMUI::BattleFailOnClick>(this)}},
               on);
    for (SwitchPair& pair : switches)
    {
        // One loop body handles both halves: the open toggle writes true and the off toggle writes
        // false. The pointer leads to the pair's own id field, so the id is kept for the later
        // removal.
        for (auto [toggle, listener, value] : {std::tuple{pair.open.Get(), &pair.openListener, true},
                                               std::tuple{pair.off.Get(), &pair.offListener, false}})
        {
            if (toggle == nullptr)
            {
                continue;
            }
            // An id below 0 means not attached. Checking it keeps a repeated subscribe from adding
            // a second listener and a repeated unsubscribe from removing an id twice.
            if (on && *listener < 0)
            {
                // Plain copies are captured instead of the pair or the window, so the listener
                // depends on neither.
                auto flag = pair.flag;
                const bool choose = value;
                *listener = toggle->onValueChanged.AddListener(
                    [flag, choose](bool chosen)
                    {
                        // A toggle going off is ignored. When one half goes off as the other goes
                        // on, only the chosen half writes its value, whatever the order of the two
                        // events.
                        if (chosen)
                        {
                            Configuration::localConfig().*flag = choose;
                        }
                    });
            }
            else if (!on && *listener >= 0)
            {
                toggle->onValueChanged.RemoveListener(*listener);
                *listener = -1;
            }
        }
    }
}

bool ILGMUI::GMOperate(std::string_view text)
{
    const GMCommand command = GMCommand::Parse(text);
    if (command.name == "item")
    {
        const auto id = command.Int(0);
        // An absent count means 1, but one that is given has to be a number: a mistyped count must
        // not quietly become 1.
        const auto count = command.args.size() < 2 ? std::optional<std::int32_t>(1) : command.Int(1);
        if (!id || !count)
        {
            return Malformed("item needs an item id and an optional count");
        }
        GMOrders::AddItem(*id, *count,
                          [](const Com::Quillmere::Drakmoor2::Protocol::Msg::GMxOrderAddItemRespond& answer)
                          {
                              BDebug::Log("AddItemRespond,ResultType:" + std::to_string(answer.ResultType()) +
                                          ",num:" + std::to_string(answer.InsufficientNumber()));
                          });
    }
    else if (command.name == "quickget")
    {
        QuickGetItemBtn();
    }
    else if (command.name == "level")
    {
        const auto type = command.Int(0);
        const auto chapter = command.Int(1);
        const auto level = command.Int(2);
        if (!type || !chapter || !level)
        {
            return Malformed("level needs a chapter type, a chapter and a level");
        }
        GMOrders::ChangeCheckPoint(*type, *chapter, *level,
                                   [](std::int32_t result)
                                   { Alert(result == 0 ? "关卡信息改变成功" : "关卡信息改变失败"); });
    }
    else if (command.name == "openalllevel")
    {
        GMOrders::OpenAllLevel(&Alert);
    }
    else if (command.name == "challenge")
    {
        if (const auto level = command.Int(0))
        {
            GMOrders::ResetChallenge(*level, [] { Alert("修改挑战副本进度完成,不好使就重启"); });
        }
    }
    else if (command.name == "skill" || command.name == "exp")
    {
        const auto value = command.Int(0);
        // The player defaults to 0 when left out, while the number before it has no default:
        // exp_500 calls the hook with 500 and 0, exp_500_2 with 500 and 2.
        const auto player = command.args.size() < 2 ? std::optional<std::int32_t>(0) : command.Int(1);
        if (!value || !player)
        {
            return Malformed(command.name + " needs a number and an optional player");
        }
        // The reference selects a hook without copying it. If that hook is not installed, the
        // command has no effect but still counts as run.
        const auto& cheat = command.name == "skill" ? GMBattleCheats::addSkill : GMBattleCheats::addExp;
        if (cheat)
        {
            cheat(*value, *player);
        }
    }
    else if (command.name == "battleover")
    {
        // A result that is not a number is a loss.
        const int result = command.args.empty() ? 1 : command.Int(0).value_or(0);
        // battleover alone passes 1, a win, while battleover_0 and battleover_x both pass 0.
        if (GMBattleCheats::matchEnd)
        {
            GMBattleCheats::matchEnd(result);
        }
    }
    // An unknown name falls through to here, so the console closes on it as on a command that ran.
    return true;
}

void ILGMUI::ConfirmOnClick()
{
    if (GMOperate(itemText ? itemText->text : std::string()))
    {
        ExitOnClick();
    }
}

void ILGMUI::QuickGetItemBtn()
{
    GMOrders::QuickGet(
        [](bool refused)
        {
            if (refused)
            {
                Alert("一键添加失败");
            }
        });
    // Closing does not wait for the answer; a refusal shows its alert after the window has gone.
    ExitOnClick();
}

void ILGMUI::AICountBtn()
{
    // This button runs the kill-all-enemies hook and reads no typed number.
    if (GMBattleCheats::killAllEnemy)
    {
        GMBattleCheats::killAllEnemy();
    }
    ExitOnClick();
}

void ILGMUI::BattleWinOnClick()
{
    if (GMBattleCheats::matchEnd)
    {
        GMBattleCheats::matchEnd(1);
    }
    ExitOnClick();
}

void ILGMUI::BattleFailOnClick()
{
    if (GMBattleCheats::matchEnd)
    {
        // The hook that ILGMBattle installs turns this 0 into the battle's -1.
        GMBattleCheats::matchEnd(0);
    }
    ExitOnClick();
}

void ILGMUI::ExitOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), false);
}

}  // namespace Quillmere::UI

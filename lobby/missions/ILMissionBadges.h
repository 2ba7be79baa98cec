#pragma once

#include "lobby/base/reddot/ILReddotProviders.h"
#include "lobby/base/window/ILHookedReddot.h"

namespace Quillmere::UI
{

/// The main-mission badge: 1401 (under 14) while the module is open and a chapter has something to
/// claim. Main thread.
class ILMainTaskBadges : public ILHookedReddot<ILMainTaskReddot>
{
public:
    static constexpr int kChapter = 1401;

    static void ChapterBtnRedpoint();

private:
    void OnSubscribe(bool on) override;
};

/// The daily-mission badge: 1501 (under 15) while the module is open and a mission or a vitality chest
/// can be claimed. Main thread.
class ILTaskBadges : public ILHookedReddot<ILTaskReddot>
{
public:
    static constexpr int kDailyTab = 1501;

    static void DailyTaskTabRedpoint();

private:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI

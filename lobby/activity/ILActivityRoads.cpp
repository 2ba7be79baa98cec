#include "lobby/activity/ILActivityRoads.h"

#include "lobby/activity/ILStrengthMsg.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/missions/ILTaskMsg.h"
#include "lobby/player/ILPlayerNeighbours.h"

namespace Quillmere::UI
{

namespace
{

// The player's neighbours with stamina's re-read kept by the stamina system.
class StrengthNeighbours : public ILPlayerNeighbours
{
public:
    void SendRoleStrengthInfo(std::function<void()> success) override
    {
        ILStrengthMsg::SendRoleStrengthInfo(std::move(success));
    }
};

}  // namespace

void ILActivityRoads::Install()
{
    static StrengthNeighbours neighbours;
    ILPlayerNeighbours::Bind(&neighbours);
    ILLoginSystem::BindStep(327, [](ILLoginSystem::Callback done, ILLoginMsg::Fail fail)
                            { ILStrengthMsg::SendRoleStrengthInfo(std::move(done), std::move(fail)); });
    ILLoginSystem::BindStep(369, [](ILLoginSystem::Callback done, ILLoginMsg::Fail fail)
                            { ILTaskMsg::SendGetDailyMissionListRequest(std::move(done), std::move(fail)); });
}

}  // namespace Quillmere::UI

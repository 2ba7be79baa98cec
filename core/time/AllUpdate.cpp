#include "core/time/AllUpdate.h"

#include "core/log/BDebug.h"
#include "core/time/TimeUtility.h"

#include <algorithm>

using Quillmere::Core::IUpdate;

void AllUpdate::AddUpdate(IUpdate* update)
{
    if (update == nullptr)
    {
        BDebug::LogError("update is null");
        return;
    }
    if (std::find(updateList.begin(), updateList.end(), update) == updateList.end())
    {
        updateList.push_back(update);
        return;
    }
    std::erase(removeList, update);
}

void AllUpdate::RemoveUpdate(IUpdate* update)
{
    if (std::find(removeList.begin(), removeList.end(), update) == removeList.end())
    {
        removeList.push_back(update);
    }
}

void AllUpdate::Tick()
{
    TimeUtility::Update();
    for (IUpdate* gone : removeList)
    {
        if (const auto it = std::find(updateList.begin(), updateList.end(), gone); it != updateList.end())
        {
            updateList.erase(it);
        }
    }
    removeList.clear();
    // Updaters added during the walk sit beyond its start and tick next frame.
    for (std::size_t i = updateList.size(); i-- > 0;)
    {
        if (IUpdate* u = updateList[i])
        {
            u->Tick();
        }
    }
}

bool AllUpdate::IsListed(const IUpdate* update)
{
    return std::find(updateList.begin(), updateList.end(), update) != updateList.end();
}

void AllUpdate::Reset()
{
    updateList.clear();
    removeList.clear();
}

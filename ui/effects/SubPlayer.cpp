#include "ui/effects/SubPlayer.h"

#include "engine/scene/World.h"

#include <algorithm>

namespace Quillmere::Tool
{

using dm::engine::scene::GameObject;

void SubPojo::Cleanup()
{
    _path.clear();
    _param.clear();
    _complete = nullptr;
    _parent = {};
    _go = {};
    _player = nullptr;
}

void SubPojo::Init(SubPlayer* player, std::string path, GameObject* parent, Complete complete,
                   std::string param)
{
    _player = player;
    _path = std::move(path);
    _parent = parent;
    _complete = std::move(complete);
    _param = std::move(param);
}

void SubPojo::Tick()
{
    GameObject* go = _go.Get();
    if (go == nullptr || !(lasttime > 0.0f))
    {
        return;
    }
    lasttime -= go->GetWorld().Time().deltaTime;
    if (lasttime <= 0.0f && _player != nullptr)
    {
        _player->PlayCompleteEffect(_player->Find(this));
    }
}

void SubPlayer::PlayNext()
{
    if (Pojo pojo = NextReady(true))
    {
        PlayOne(pojo);
    }
}

void SubPlayer::PlayOne(const Pojo& pojo)
{
    Start(pojo);
    PlayNext();
}

void SubPlayer::PlayCompleteEffect(const Pojo& pojo)
{
    if (Completes(pojo))
    {
        AddRecyleList(pojo);
    }
}

void SubPlayer::AddRecyleList(const Pojo& pojo)
{
    if (pojo == nullptr || std::find(removelist.begin(), removelist.end(), pojo) != removelist.end())
    {
        return;
    }
    removelist.push_back(pojo);
    if (GameObject* go = pojo->_go.Get(); go != nullptr && gameObjectPool_ != nullptr)
    {
        gameObjectPool_->Recycle(pojo->_path, go);
    }
    pojo->_go = {};
}

void SubPlayer::Stop(const Pojo& pojo)
{
    if (pojo != nullptr && !Unqueue(pojo) && Listed(pojo))
    {
        AddRecyleList(pojo);
    }
}

void SubPlayer::Tick()
{
    // Given back here, not when marked, so a Play in between is never handed a record still listed.
    Sweep(
        [](const Pojo& pojo)
        {
            if (pojo->giveBack_)
            {
                pojo->giveBack_(pojo);
            }
        });
}

void SubPlayer::Destroy()
{
    // Records are not given back to their pools.
    Teardown([](const Pojo&) {});
}

}  // namespace Quillmere::Tool

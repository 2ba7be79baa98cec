/*
 * Takes token and guid while the actor still exists; null leaves both empty.
 */
#include "battle/entity/ActorRef.h"

#include "battle/entity/Actor.h"

namespace GamePlay
{

ActorRef::ActorRef(Actor* actor)
    : actor_(actor),
      token_(actor != nullptr ? actor->LifeToken() : nullptr),
      guid_(actor != nullptr ? actor->guid : 0)
{
}

}  // namespace GamePlay

#include "lobby/heroes/ILHeroNeighbours.h"

#include "lobby/heroes/ILHeroModelReads.h"

namespace Quillmere::UI
{

void ILHeroNeighbours::Bind(ILHeroNeighbours* neighbours)
{
    ILNeighbours::Bind(neighbours);
    // The shared views count held items through the neighbours too.
    InstallHeroReads();
}

}  // namespace Quillmere::UI

/*
 * Grows a pool of cell views on demand and switches cells on or off, so a shorter list hides its
 * surplus and a longer one uses it again. Views keep their order until Cleanup, so an index is
 * valid below the count Show returned.
 */
#include "lobby/base/widgets/ILItemCells.h"

#include "engine/scene/Transform.h"

#include "lobby/base/widgets/ILWindowText.h"

#include <algorithm>

namespace Quillmere::UI
{

std::size_t ILItemCells::Show(dm::engine::scene::GameObject* parent, std::size_t n)
{
    while (views_.size() < n)
    {
        // `parent` matters only for new cells; earlier ones stay where they were made.
        dm::engine::scene::GameObject* made = WindowText::Instantiate(panel_, parent);
        if (made == nullptr)
        {
            break;
        }
        if (scale_ != 1.0f)
        {
            made->GetTransform().SetLocalScale({scale_, scale_, scale_});
        }
        auto view = std::make_unique<ILCompoundItemView>();
        view->Init(*made);
        views_.push_back(std::move(view));
    }
    // Asked for 5 with 3 held and the second copy failing, this gives 4.
    const std::size_t shown = std::min(n, views_.size());
    for (std::size_t i = 0; i < views_.size(); ++i)
    {
        views_[i]->SetShow(i < shown);
    }
    return shown;
}

std::size_t ILItemCells::Shown() const
{
    return static_cast<std::size_t>(std::count_if(views_.begin(), views_.end(),
                                                  [](const auto& view)
                                                  {
                                                      // Counts the cell's own active flag; a hidden parent
                                                      // does not lower the count.
                                                      const auto* cell = view->GetTransform();
                                                      return cell != nullptr && cell->ActiveSelf();
                                                  }));
}

void ILItemCells::Cleanup()
{
    while (!views_.empty())
    {
        views_.back()->Cleanup();
        views_.pop_back();
    }
}

}  // namespace Quillmere::UI

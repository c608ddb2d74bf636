// IslandIntroduceUIViewModel: what the island introduction asks of the user
// store: whether the user has seen an island, marking it seen, the current
// island's content, and the review prompt's condition. Main thread.
#pragma once

#include "core/island/island_manager.h"
#include "platform/rx/observable.h"
#include "ui/views/i_review_window_presentable.h"
#include "ui/views/ui_view_model.h"

namespace Mirelo::IslandScene {

class IslandIntroduceUIViewModel : public Utility::UIViewModel,
                                   public Utility::IReviewWindowPresentable {
  public:
    using UIViewModel::UIViewModel;

    // The current island's content; empty before one has loaded.
    IslandManager::IslandRef Island();
    bool IsIslandSeen(int islandId);
    Rx::Observable<Rx::Unit> MarkIslandAsSeen(int islandId);
    // Exactly two islands unlocked.
    bool CanScoreApp() override;

    DIContainer& services() const { return container(); }
};

}  // namespace Mirelo::IslandScene

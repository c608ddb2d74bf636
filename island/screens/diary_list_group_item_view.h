// The resident diary's cards and group header. A card shows one page: an
// unlocked page its title and text and, until seen, the NEW badge; a locked
// page a placeholder. The header shows the inhabitant's avatar (tinted grey
// while the inhabitant is locked), name and page progress. Sizes are in
// unscaled screen points; the owner sets unscaledScreenWidth (X) before a
// layout. In right-to-left languages the badge and the header's parts are
// mirrored at each layout, and a locked card's icon and title trade places
// once. Main thread.
#pragma once

#include <memory>

#include "core/container/lazy.h"
#include "island/screens/diary_layout_object.h"
#include "island/screens/diary_list_data_set.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/text/zt_text.h"

namespace Mirelo {
class DIContainer;
class LocalizationManager;
}  // namespace Mirelo

namespace Mirelo::IslandScene {

// A diary view that reads the language's direction and texts.
class DiaryLocalizedView : public Engine::Component {
  public:
    // The list's width (X); the group width W is 311/375 of it.
    float unscaledScreenWidth = 375;
    float W() const { return unscaledScreenWidth * 0.8293333f; }

    // Services come from the process-wide container, or from `container`.
    DiaryLocalizedView();
    explicit DiaryLocalizedView(DIContainer& container);

  protected:

    // Null (logged) without the service.
    LocalizationManager* Localization();
    bool IsRTL();

  private:
    Lazy<LocalizationManager> _lazyLocalizationManager;
};

class DiaryListGroupItemView : public DiaryLocalizedView,
                               public IDiaryLayoutObject<IDiaryListGroupItemData> {
  public:
    using DiaryLocalizedView::DiaryLocalizedView;
    Engine::Ref<UiKit::RectTransform> root;

    void SetData(const IDiaryListGroupItemData& item) override = 0;
    void ReleaseData() override = 0;
    Engine::Vector2 UpdateLayout() override = 0;
};

class DiaryListGroupUnlockedItemView : public DiaryListGroupItemView {
  public:
    using DiaryListGroupItemView::DiaryListGroupItemView;

    // Scene settings.
    Engine::Ref<ZtText> textTitle;
    Engine::Ref<ZtText> textContent;
    Engine::Ref<UiKit::RectTransform> rootNew;
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<UiKit::Image> imageNewBackground;
    Engine::Ref<ZtText> textNew;

    // Anything but an unlocked page is logged and ignored.
    void SetData(const IDiaryListGroupItemData& item) override;
    void ReleaseData() override;
    Engine::Vector2 UpdateLayout() override;
};

class DiaryListGroupLockedItemView : public DiaryListGroupItemView {
  public:
    using DiaryListGroupItemView::DiaryListGroupItemView;

    // Scene settings.
    Engine::Ref<UiKit::RectTransform> rootContent;
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<UiKit::Image> imageLocker;
    Engine::Ref<ZtText> textTitle;

    void SetData(const IDiaryListGroupItemData& item) override;
    void ReleaseData() override {}
    Engine::Vector2 UpdateLayout() override;

  private:
    bool _isRTLSwapped = false;
};

class DiaryListGroupInhabitantView : public DiaryLocalizedView,
                                     public IDiaryLayoutObject<DiaryListGroupData> {
  public:
    using DiaryLocalizedView::DiaryLocalizedView;

    // Scene settings.
    Engine::Ref<UiKit::RectTransform> root;
    Engine::Ref<UiKit::Image> imageAvatarBackground;
    Engine::Ref<UiKit::Image> imageAvatar;
    Engine::Ref<ZtText> textName;
    Engine::Ref<ZtText> textProgress;
    std::shared_ptr<Gfx::Material> tintMaterial;
    // The island whose colours the header takes.
    int islandId = 1;

    void SetData(const DiaryListGroupData& group) override;
    void ReleaseData() override;
    Engine::Vector2 UpdateLayout() override;
};

}  // namespace Mirelo::IslandScene

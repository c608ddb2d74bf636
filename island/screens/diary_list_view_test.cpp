// The diary's list on code-built templates: each card shows its own page's
// texts and badge, released views go back to their pools and a second list
// reuses them with the right texts in each, and the layout stacks the parts.
#include "island/screens/diary_list_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "island/screens/island_screen_test_fixture.h"
#include "platform/engine/template_registry.h"
#include "platform/uikit/text_component.h"

namespace Mirelo::IslandScene {
namespace {

// Builds the list and the templates it needs in code, so the tests run without scene assets.
// `created` goes up by one whenever a registered template is instantiated, which lets a test tell
// a reused view from a new one.
struct DiaryList : Testing::IslandScreenFixture {
    DiaryListView* list = nullptr;
    int created = 0;

    ZtText& Text(const char* name, Engine::GameObject& parent) {
        auto& go = Engine::GameObject::Create<UiKit::RectTransform>(name, &parent.transform());
        go.AddComponent<UiKit::TextComponent>();
        auto& text = go.AddComponent<ZtText>(container);
        text.autoSetTextByKey = false;
        return text;
    }
    // Registers a template whose root gets a rect and a T, then lets `fill` wire up the parts
    // below it. The stored callback holds `this`, so it must not stay registered after the fixture
    // is gone.
    template <class T>
    void Register(const char* name, std::function<void(Engine::GameObject&, T&)> fill) {
        Engine::TemplateRegistry::Register(name, [this, fill](Engine::GameObject& root) {
            root.AddComponent<UiKit::RectTransform>();
            T* made = nullptr;
            // The choice is made at compile time because the call that does not fit T would not
            // compile. DiaryListTitleView, for one, has no constructor taking a container and so
            // uses the plain AddComponent.
            if constexpr (std::is_constructible_v<T, DIContainer&>)
                made = &root.AddComponent<T>(container);
            else
                made = &root.AddComponent<T>();
            T& view = *made;
            fill(root, view);
            ++created;
        });
    }
    DiaryList() {
        Register<DiaryListTitleView>("T/Title", [this](Engine::GameObject& r, DiaryListTitleView& v) {
            v.root = UiKit::RectTransform::Of(r);
            v.textTitle = &Text("Title", r);
        });
        // The group names the templates of its own header and cards, so one group view leads to
        // further template calls, and these count in `created` as well.
        Engine::TemplateRegistry::Register("T/Group", [this](Engine::GameObject& root) {
            root.AddComponent<UiKit::RectTransform>();
            auto& group = root.AddComponent<DiaryListGroupView>();
            group.inhabitantItemTemplate = std::make_shared<Assets::ObjectTemplate>("T/Header");
            group.unlockedItemTemplate = std::make_shared<Assets::ObjectTemplate>("T/Unlocked");
            group.lockedItemTemplate = std::make_shared<Assets::ObjectTemplate>("T/Locked");
            ++created;
        });
        Register<DiaryListGroupInhabitantView>(
            "T/Header", [this](Engine::GameObject& r, DiaryListGroupInhabitantView& v) {
                v.textName = &Text("Name", r);
                v.textProgress = &Text("Progress", r);
            });
        Register<DiaryListGroupUnlockedItemView>(
            "T/Unlocked", [this](Engine::GameObject& r, DiaryListGroupUnlockedItemView& v) {
                v.root = UiKit::RectTransform::Of(r);
                v.textTitle = &Text("Title", r);
                v.textContent = &Text("Content", r);
                v.rootNew = UiKit::RectTransform::Of(
                    Engine::GameObject::Create<UiKit::RectTransform>("New", &r.transform()));
            });
        Register<DiaryListGroupLockedItemView>(
            "T/Locked", [this](Engine::GameObject& r, DiaryListGroupLockedItemView& v) {
                v.root = UiKit::RectTransform::Of(r);
                v.textTitle = &Text("Title", r);
            });
        auto& go = Engine::GameObject::Create<UiKit::RectTransform>("List");
        list = &go.AddComponent<DiaryListView>(container);
        list->root = UiKit::RectTransform::Of(go);
        list->titleTemplate = std::make_shared<Assets::ObjectTemplate>("T/Title");
        list->groupTemplate = std::make_shared<Assets::ObjectTemplate>("T/Group");
    }
    // The registry is static while its callbacks point at this fixture, so each name registered in
    // the constructor has to be removed here. A template added above needs its name in this list
    // too.
    ~DiaryList() override {
        for (const char* name : {"T/Title", "T/Group", "T/Header", "T/Unlocked", "T/Locked"})
            Engine::TemplateRegistry::Unregister(name);
    }

    // Unlocked cards come first in the order of `pages`, followed by the locked ones. Group(7,
    // {11, 12}, 1, {12}) gives page 11 unseen, page 12 seen and one locked card.
    static std::shared_ptr<DiaryListGroupData> Group(int inhabitant, std::vector<int> pages,
                                                     int locked, std::vector<int> seen = {}) {
        std::vector<DiaryItemRef> cards;
        for (int page : pages)
            cards.push_back(std::make_shared<UnlockedDiaryItemData>(
                page, std::find(seen.begin(), seen.end(), page) != seen.end()));
        for (int i = 0; i < locked; ++i)
            cards.push_back(std::make_shared<LockedDiaryItemData>());
        return std::make_shared<DiaryListGroupData>(inhabitant, nullptr, true, cards);
    }
    // "<title> [new]" per unlocked card, "locked" per locked one, by group.
    std::vector<std::string> Cells() {
        std::vector<std::string> out;
        for (const auto& group : list->activeGroups()) {
            std::string cells = group->inhabitantView()->textName->text() + ":";
            for (const auto& item : group->activeItems()) {
                // The cast tells the two kinds of card apart; whatever is not unlocked is taken to
                // be locked. The badge is read from its object's active state, so a recycled card
                // that kept the badge of its former page would show up in the string.
                if (auto* u = dynamic_cast<DiaryListGroupUnlockedItemView*>(item.Get()))
                    cells += " " + u->textTitle->text() +
                             (u->rootNew->gameObject().activeSelf() ? " new" : "");
                else
                    cells += " " + dynamic_cast<DiaryListGroupLockedItemView*>(item.Get())
                                       ->textTitle->text();
            }
            out.push_back(cells);
        }
        return out;
    }
};

TEST_F(DiaryList, RecycledCellsShowTheirOwnPages) {
    // Page 11 is missing from the seen list and expects a badge, while page 12 is in it and
    // expects none. The second group has no seen pages, so page 21 is new.
    list->SetData({Group(7, {11, 12}, 1, {12}), Group(3, {21}, 2)});
    EXPECT_EQ(Cells(), (std::vector<std::string>{
                           "text:cha_7_name: text:diary_11_title new text:diary_12_title "
                           "text:island_locked",
                           "text:cha_3_name: text:diary_21_title new text:island_locked "
                           "text:island_locked"}));
    // Taken while both groups are on show, as the mark against which later data sets must add
    // nothing.
    const int made = created;
    list->ReleaseData();
    EXPECT_TRUE(list->activeGroups().empty());
    EXPECT_EQ(list->pooledGroups(), 2u);

    // Fewer groups, other pages: pooled views only, each with its new page.
    list->SetData({Group(5, {31}, 1, {31})});
    // Card pools belong to the group views, so it matters which group view is reused. The one that
    // showed inhabitant 7 is first in the pool and had two unlocked cards and one locked, enough
    // for page 31 and one locked card.
    EXPECT_EQ(created, made) << "no view made while the pools hold enough";
    EXPECT_EQ(Cells(), (std::vector<std::string>{"text:cha_5_name: text:diary_31_title "
                                                 "text:island_locked"}));
    // A second data set replaces the first.
    list->SetData({Group(5, {31}, 0), Group(6, {41}, 0)});
    EXPECT_EQ(list->activeGroups().size(), 2u);
    // The view that showed inhabitant 3 is now at the front of the pool, with the one just
    // released behind it. Each had at least one unlocked card in the first data set, so pages 31
    // and 41 need no new card.
    EXPECT_EQ(created, made);

    // Stacked from the top: title, 14, groups 20 apart, 14 below.
    const Engine::Vector2 size = list->UpdateLayout();
    // The title's height depends on the measured text, so it is read back and checked against its
    // limits instead of being compared with one fixed number.
    const float title = UiKit::RectTransform::Of(list->titleView()->gameObject())->sizeDelta().y;
    EXPECT_GE(title, 22);
    EXPECT_LE(title, 44);
    // These heights come from the group rects, while the list adds up the sizes returned by
    // UpdateLayout. The sum only agrees if each group writes the size it returns to its own rect.
    float groups = 0;
    for (const auto& group : list->activeGroups())
        groups += UiKit::RectTransform::Of(group->gameObject())->sizeDelta().y;
    // The first 20 is the space above the title and the second the single gap between two groups.
    // Another group in the data would add another 20.
    EXPECT_FLOAT_EQ(size.y, 20 + title + 14 + groups + 20 + 14);
    EXPECT_FLOAT_EQ(size.x, list->UnscaledScreenWidth());
}

}  // namespace
}  // namespace Mirelo::IslandScene

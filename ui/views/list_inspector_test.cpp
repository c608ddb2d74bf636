/*
 * Drives ListInspector with a row template built in code and reads the labels back as text. The
 * fixture registers the template by name, then makes an inspector that refers to it by that name.
 * The test then walks through a first build, a reuse and a rebuild on the same inspector, so its
 * steps depend on their order.
 */
#include "ui/views/list_inspector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/template_registry.h"
#include "platform/engine/world.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_test_support.h"

namespace Mirelo::Utility {
namespace {

struct ListInspectorTest : Testing::TextFixture {
    ListInspector* inspector = nullptr;

    ListInspectorTest() {
        // The callback captures the fixture, so it must be unregistered before the fixture is
        // gone; the destructor does this.
        Engine::TemplateRegistry::Register("InspectorRow", [this](Engine::GameObject& row) {
            auto& item = row.AddComponent<ListInspectorItem>();
            auto label = [&](const char* name) {
                auto& go = Engine::GameObject::Create(name, &row.transform());
                go.AddComponent<UiKit::TextComponent>();
                ZtText& text = go.AddComponent<ZtText>(container);
                text.autoSetTextByKey = false;
                return Engine::Ref<ZtText>(&text);
            };
            item.textId = label("Id");
            item.textName = label("Name");
            item.textDescription = label("Description");
        });
        auto& go = Engine::World::Current().CreateGameObject("Inspector");
        // A separate parent for the rows lets childCount count rows alone.
        auto& rows = Engine::World::Current().CreateGameObject("Rows", &go.transform());
        inspector = &go.AddComponent<ListInspector>();
        inspector->itemPrefab = "InspectorRow";
        inspector->root = &rows.transform();
    }
    ~ListInspectorTest() override { Engine::TemplateRegistry::Unregister("InspectorRow"); }

    // Gives each row as id, name and description joined by bars, such as "0|a|first". A destroyed
    // row reads "<dead>", so a comparison fails with readable text instead of a null access.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (auto& ref : inspector->items) {
            ListInspectorItem* item = ref.Get();
            out.push_back(item ? item->textId->text() + "|" + item->textName->text() + "|" +
                                     item->textDescription->text()
                               : "<dead>");
        }
        return out;
    }
};

TEST_F(ListInspectorTest, ReusesRowsForAListOfTheSameLengthAndRebuildsOtherwise) {
    inspector->SetList({{"a", "first"}, {"b", "second"}});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0|a|first", "1|b|second"}));
    // Copies the refs, not the rows, so later checks can tell a kept row from a new one with the
    // same text.
    auto first = inspector->items;
    ASSERT_EQ(inspector->root->childCount(), 2);

    inspector->SetList({{"c", "third"}, {"d", "fourth"}});
    EXPECT_EQ(inspector->items, first);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0|c|third", "1|d|fourth"}));

    // One entry against two rows forces a rebuild, which replaces both rows rather than dropping
    // the surplus one.
    inspector->SetList({{"e", ""}});
    // Gives the destroyed rows a frame to go before their refs and the child count are checked.
    Frame();
    EXPECT_FALSE(first[0].IsAlive());
    EXPECT_FALSE(first[1].IsAlive());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0|e|"}));
    EXPECT_EQ(inspector->root->childCount(), 1);
}

}  // namespace
}  // namespace Mirelo::Utility

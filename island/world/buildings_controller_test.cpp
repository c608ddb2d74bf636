// BuildingsController with building views built in a scene: the levels and
// skins an island record shows, and the upgrade and skin sequences driven by
// the frame clock (camera in, particles, blend, pause, camera out).
#include "island/world/buildings_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "island/services/island_service_test_fixture.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/gfx/material.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/scene/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "ui/widgets/particle_system_player.h"

namespace Mirelo::IslandScene {
namespace {

using SaveSystem::IslandSaveData;

// An island camera that records what it is asked and ends each move after
// its duration.
class FakeIslandCamera : public Engine::Component, public IIslandCamera {
  public:
    // Requests in the order they came. Each "move" here has its arguments in moves, so moves[1]
    // belongs to the second "move".
    std::vector<std::string> calls;
    std::vector<InspectConfig> moves;

    void Lock() override { calls.push_back("lock"); }
    void Unlock() override { calls.push_back("unlock"); }
    // The inspect test multiplies its zoom factor by this value.
    float MaxZoom() const override { return 5; }
    void InspectPoint(InspectConfig config) override {
        calls.push_back("move");
        moves.push_back(config);
        // The callback hangs on the tween clock, so a move ends only when the test runs frames. A
        // move without a callback is just recorded.
        if (config.onComplete) Tween::DelayedCall(config.duration, config.onComplete);
    }
    Tween::TweenerHandle<float> DOZoom(float, float) override { return {}; }
};

// Building 2's skin actions: node 3 grants skin 1, node 4 skin 2.
const char* kStory =
    R"("storyGraphs": [{"fields": {"storyGid": 1}, "nodes": [)"
    R"({"id": 0, "type": "DialogueNode"},)"
    R"({"id": 3, "type": "AddBuildingSkinActionNode", "fields": {"building": 2, "buildingSkin": 1}},)"
    R"({"id": 4, "type": "AddBuildingSkinActionNode", "fields": {"building": 2, "buildingSkin": 2}}]}])";

struct BuildingsWorld : Testing::IslandServiceFixture {
    // One building in the scene: models of levels 1 to 3 (or fewer), each
    // with one skin slot (default part and the parts of skins 1 and 2) and a
    // renderer.
    struct Built {
        BuildingView* view = nullptr;
        std::vector<IslandScene::Building*> models;  // index = level; [0] empty
        std::vector<BuildingSkinComponent*> defaults, skin1, skin2;
        std::vector<Gfx::SpriteRenderer*> renderers;
    };

    Engine::Scene& scene = Engine::World::Current().CreateScene("Island");
    // Two separate material objects, so a test can tell by pointer which one a renderer is using.
    std::shared_ptr<Gfx::Material> ownMaterial = std::make_shared<Gfx::Material>(nullptr, "own");
    std::shared_ptr<Gfx::Material> upgradeMaterial =
        std::make_shared<Gfx::Material>(nullptr, "upgrade");
    BuildingsController* controller = nullptr;
    FakeIslandCamera* camera = nullptr;
    ParticleSystemPlayer* particle = nullptr;

    BuildingsWorld() {
        // The story is added to the island content here, before a test makes the island current,
        // so the skin nodes are there when it loads.
        WriteIsland(1, std::string(Testing::kIslandMembers) + ", " + kStory);
        auto& root = scene.CreateGameObject("Buildings");
        controller = &root.AddComponent<BuildingsController>(container);
        camera = &scene.CreateGameObject("IslandCamera").AddComponent<FakeIslandCamera>();
        particle = &scene.CreateGameObject("Particle").AddComponent<ParticleSystemPlayer>();
        controller->islandCameraController = camera;
        controller->animationSettings->upgradeMaterial = upgradeMaterial;
        // The upgrade factor is 0.5 plus the size's number, so it reveals which size was looked
        // up: S30 has number 2 and gives 2.5. The sizes share one particle and one inspect factor.
        for (auto size :
             {Data::BuildingSize::S10, Data::BuildingSize::S20, Data::BuildingSize::S30})
            controller->buildingSizeSettings.push_back(
                {size, particle, 0.5f + static_cast<int>(size), 0.2f});
    }

    Built Make(int buildingId, int levels, Engine::Vector3 center = {3, 4, 0}) {
        Built built;
        auto data = ContentBuilding(buildingId);
        auto& object = scene.CreateGameObject("Building " + std::to_string(buildingId));
        built.view = &object.AddComponent<BuildingView>();
        built.view->SetBuildingData(data);
        auto& centre = scene.CreateGameObject("Center");
        centre.transform().SetParent(&object.transform());
        // The world position is set once the parent is in place, so Center() returns exactly this
        // point.
        centre.transform().SetPosition(center);
        built.view->SetCenter(&centre.transform());
        // Starts with the empty entry of level 0, so that the index equals the level, as the view
        // expects.
        std::vector<Engine::Ref<IslandScene::Building>> refs(1);
        built.models.push_back(nullptr);
        for (int level = 1; level <= levels; ++level) {
            auto& modelObject = scene.CreateGameObject("Level " + std::to_string(level));
            modelObject.transform().SetParent(&object.transform());
            auto& model = modelObject.AddComponent<IslandScene::Building>();
            auto part = [&](const char* name, int skin) {
                auto& o = scene.CreateGameObject(name);
                o.transform().SetParent(&modelObject.transform());
                auto& c = o.AddComponent<BuildingSkinComponent>();
                // Skin 0 stands for the default part, which keeps a null buildingSkin.
                if (skin) c.buildingSkin = data->FindSkin(skin);
                return &c;
            };
            BuildingSkin slot;
            built.defaults.push_back(part("default", 0));
            built.skin1.push_back(part("skin 1", 1));
            built.skin2.push_back(part("skin 2", 2));
            slot.defaultSkin = built.defaults.back();
            slot.skinComponents = {built.skin1.back(), built.skin2.back()};
            // The slot is copied into the model, so its parts have to be filled in before this
            // line.
            model.buildingSkinSlots.push_back(slot);
            auto& renderer = modelObject.AddComponent<Gfx::SpriteRenderer>();
            renderer.SetSharedMaterial(ownMaterial);
            modelObject.AddComponent<BuildingComponent>();
            // Unlike models, this list and the part lists have no entry for level 0: level n is at
            // n - 1, so renderers[2] belongs to level 3.
            built.renderers.push_back(&renderer);
            built.models.push_back(&model);
            refs.emplace_back(&model);
        }
        built.view->SetBuildingLevels(refs);
        return built;
    }

    static IslandSaveData Record(int level1, int level2, std::vector<int> choices = {}) {
        IslandSaveData record(1);
        for (auto [gid, level] : {std::pair{1, level1}, std::pair{2, level2}}) {
            SaveSystem::BuildingProgress progress(gid);
            progress.level = level;
            progress.maxLevel = 3;
            record.buildingProgresses.push_back(progress);
        }
        // Without choices the record holds no story progress at all, which is a different path in
        // GetUnlockedSkins from a story with an empty list.
        if (!choices.empty()) {
            SaveSystem::StoryLineProgress story;
            story.storyGid = 1;
            story.playerChoices = std::move(choices);
            record.storyLineProgresses.push_back(story);
        }
        // Comes after both lists are filled, so that the index covers their entries.
        record.BuildIndex();
        return record;
    }

    // Which models are shown, as "0" / "1" per level.
    static std::string Shown(const Built& b) {
        std::string shown;
        // Skips the null entry of level 0. With three models, "010" means that only level 2 is
        // shown.
        for (size_t i = 1; i < b.models.size(); ++i)
            shown += b.models[i]->gameObject().activeSelf() ? '1' : '0';
        return shown;
    }
    // The parts shown on a level's slot: "d" default, "1", "2".
    static std::string Parts(const Built& b, int level) {
        std::string parts;
        // Needs a level of 1 or more, because the lists start at level 1.
        if (b.defaults[level - 1]->gameObject().activeSelf()) parts += 'd';
        if (b.skin1[level - 1]->gameObject().activeSelf()) parts += '1';
        if (b.skin2[level - 1]->gameObject().activeSelf()) parts += '2';
        return parts;
    }
    void RunFor(double seconds) {
        // The small tolerance absorbs rounding. Ten additions of 0.1 give 0.9999999999999999,
        // which without it would let an eleventh frame run for RunFor(1.0).
        for (double t = 0; t + 1e-9 < seconds; t += 0.1)
            Frame(0.1);
    }
};

TEST_F(BuildingsWorld, TheRecordSetsEveryBuildingsLevelAndItsStoryGrantedSkins) {
    struct Case {
        const char* what;
        int level1, level2;
        std::vector<int> choices;
        std::string shown1, shown2, parts2;
        std::vector<int> skins2;
    };
    // The cases run in turn on the same views, so each also checks that the state of the one
    // before is replaced. In the third, node 0 is a dialogue and grants nothing, which leaves skin
    // 1 from node 3. In the last, nodes 3 and 4 grant skins 1 and 2: the view stores both, and the
    // slot shows the later one.
    const Case cases[] = {
        {"level 0 shows nothing", 2, 0, {}, "010", "000", "", {}},
        {"no story run: default parts", 1, 3, {}, "100", "001", "d", {}},
        {"a granted skin", 3, 2, {0, 3}, "001", "010", "1", {1}},
        {"the later grant wins the slot; unknown nodes skipped",
         1,
         2,
         {3, 9, 4},
         "100",
         "010",
         "2",
         {1, 2}},
    };
    const IslandSaveData first = Record(0, 0);
    // UpdateBuildingViews returns without touching a view unless an island is current.
    MakeCurrent(1, &first);
    Built one = Make(1, 3);
    Built two = Make(2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IslandSaveData record = Record(c.level1, c.level2, c.choices);
        controller->UpdateBuildingViews(&record);
        EXPECT_EQ(Shown(one), c.shown1);
        EXPECT_EQ(Shown(two), c.shown2);
        EXPECT_EQ(two.view->Level(), c.level2);
        // At level 0 there is no slot to read, and SetSkins ignores its list, so neither check
        // applies.
        if (c.level2 > 0) {
            EXPECT_EQ(Parts(two, c.level2), c.parts2);
            EXPECT_EQ(two.view->Skins(), c.skins2);
        }
    }

    // The island is still current, so the null record takes the path that puts each view at level
    // 0.
    controller->UpdateBuildingViews(nullptr);
    EXPECT_EQ(Shown(one), "000");
    EXPECT_EQ(Shown(two), "000");
    EXPECT_EQ(two.view->Level(), 0);
}

TEST_F(BuildingsWorld, ASkinNoSlotHoldsIsKeptButChangesNothing) {
    const IslandSaveData record = Record(0, 1);
    MakeCurrent(1, &record);
    Built two = Make(2, 3);
    controller->UpdateBuildingViews(islands().IslandStatus().Value().get());
    // Calls the view directly, so no camera is involved. The slot has parts for skins 1 and 2 only
    // and stays on its default part, yet the blend plays, so the stream needs frames before it
    // completes.
    ASSERT_TRUE(Run(two.view->AddSkin(7), 200).completed);
    EXPECT_EQ(Parts(two, 1), "d");
    EXPECT_EQ(two.view->Skins(), std::vector<int>{7});
}

TEST_F(BuildingsWorld, AnUpgradeMovesInPlaysTheBlendPausesAndMovesBack) {
    const IslandSaveData record = Record(2, 0);
    MakeCurrent(1, &record);
    Built one = Make(1, 3, {3, 4, 0});
    controller->UpdateBuildingViews(islands().IslandStatus().Value().get());
    auto& s = *controller->animationSettings;  // 0.6 in, 2 blend, 1 pause, 0.6 out

    // Subscribed by hand instead of through Run, because the test has to look at the state between
    // stages. The callbacks share ownership of the outcome.
    auto outcome = std::make_shared<Mirelo::Testing::Outcome<Rx::Unit>>();
    controller->UpgradeBuilding(ContentBuilding(1), 3)
        .Subscribe([outcome](const Rx::Unit& u) { outcome->values.push_back(u); },
                   [outcome](const Rx::Error& e) { outcome->error = e; },
                   [outcome] { outcome->completed = true; });
    // Already true before the first frame, since the size is changed inside the call itself.
    EXPECT_EQ(ContentBuilding(1)->size, Data::BuildingSize::S30) << "the size of level 3";
    // The zoom in starts with the call as well, so both requests are there before time moves.
    ASSERT_EQ(camera->calls, (std::vector<std::string>{"lock", "move"}));
    EXPECT_FLOAT_EQ(camera->moves[0].position.x, 3);
    EXPECT_FLOAT_EQ(camera->moves[0].position.y, 4);
    // 0.5 + 2; a lookup with the size from before the upgrade would give another factor.
    EXPECT_FLOAT_EQ(camera->moves[0].zoomFactor, 2.5f) << "S30's upgrade zoom";
    EXPECT_FLOAT_EQ(camera->moves[0].duration, s.zoomInDuration);

    // From here the camera arrives at about 0.6 seconds, the blend ends at 2.6, the pause at 3.6
    // and the move back at 4.2. The checks fall at 0.4, 0.8, 1.8, 2.8, 3.4, 4.0 and 4.8, clear of
    // those borders, so a frame more or less does not matter.
    RunFor(0.4);
    EXPECT_EQ(Shown(one), "010") << "not before the camera is there";
    RunFor(0.4);
    EXPECT_EQ(Shown(one), "001");
    EXPECT_FLOAT_EQ(particle->transform().localPosition().x, 3);
    // The model of level 3, which became the shown one when the camera arrived.
    EXPECT_EQ(one.renderers[2]->sharedMaterial(), upgradeMaterial);
    RunFor(1.0);
    // About 1.2 of the blend's 2 seconds have passed. A linear run from 1 to 0 would stand near
    // 0.4, and the wide bounds leave room for the ease.
    const float midway = upgradeMaterial->GetFloat(BuildingAnimationSettings::kBlendWeight);
    EXPECT_GT(midway, 0.2f);
    EXPECT_LT(midway, 0.8f);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(upgradeMaterial->GetFloat(BuildingAnimationSettings::kBlendWeight), 0);
    // EndUpgrade has put the model back on the material it had before the blend.
    EXPECT_EQ(one.renderers[2]->sharedMaterial(), ownMaterial);
    RunFor(0.6);
    EXPECT_EQ(camera->calls.size(), 2u) << "the pause before the move back";
    RunFor(0.6);
    ASSERT_EQ(camera->calls, (std::vector<std::string>{"lock", "move", "move"}));
    EXPECT_FLOAT_EQ(camera->moves[1].position.x, 0);
    EXPECT_FLOAT_EQ(camera->moves[1].zoomFactor, 1);
    // The move back has begun but not ended, and the sequence emits only from that move's
    // callback.
    EXPECT_TRUE(outcome->values.empty());
    RunFor(0.8);
    EXPECT_EQ(camera->calls.back(), "unlock");
    EXPECT_EQ(outcome->values.size(), 1u);
    EXPECT_TRUE(outcome->completed);
}

// The view's list has two entries, levels 0 and 1, so Upgrade(2) emits at once without changing
// the level. That value is what carries the sequence on to the pause and the move back.
TEST_F(BuildingsWorld, AnUpgradeWithoutAModelForTheLevelStillMovesInAndBack) {
    const IslandSaveData record = Record(1, 0);
    MakeCurrent(1, &record);
    Built one = Make(1, 1);  // no model of level 2
    controller->UpdateBuildingViews(islands().IslandStatus().Value().get());
    auto outcome = Run(controller->UpgradeBuilding(ContentBuilding(1), 2), 400);
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.values.size(), 1u);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"lock", "move", "move", "unlock"}));
    EXPECT_EQ(Shown(one), "1");
}

TEST_F(BuildingsWorld, ASequenceWithoutViewEndsAtOnceAndOneWithoutSizeSettingsFailsUnlocked) {
    MakeCurrent(1);
    // Building 2 exists in the content but has no view yet, so the index stays empty and the
    // sequence emits before it asks anything of the camera.
    controller->Init();
    auto noView = Run(controller->AddSkinToBuilding(ContentBuilding(2), 1), 1);
    EXPECT_EQ(noView.values.size(), 1u);
    EXPECT_TRUE(camera->calls.empty());

    Make(2, 3);
    controller->buildingSizeSettings.clear();
    // Needed again for both changes: it picks up the new view and drops the size settings copied
    // earlier.
    controller->Init();
    auto unsized = Run(controller->AddSkinToBuilding(ContentBuilding(2), 1), 5);
    // The settings are looked up before the camera is locked, so the failure comes with no camera
    // call recorded.
    EXPECT_TRUE(unsized.FailedWith<std::out_of_range>());
    EXPECT_TRUE(camera->calls.empty()) << "the camera is not left locked";
}

TEST_F(BuildingsWorld, InspectingAimsTheInspectCameraOrLogsAMissingView) {
    MakeCurrent(1);
    Make(2, 3, {-2, 1, 0});
    auto& inspectObject = scene.CreateGameObject("InspectCamera");
    auto& lens = inspectObject.AddComponent<Gfx::Camera>();
    auto& inspect = inspectObject.AddComponent<BuildingInspectCameraController>();
    // The inspect camera takes the widest zoom from the fake island camera, which is 5.
    inspect.islandCameraController = camera;
    controller->inspectCameraController = &inspect;
    // InspectBuilding does not index views itself, so this has to follow the creation of the view
    // and precede the calls below.
    controller->Init();

    controller->InspectBuilding(7, true);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Cannot find view of buildingID: 7"));
    // The failed lookup returns before the camera is asked to move, so it is still at its starting
    // point.
    EXPECT_FLOAT_EQ(inspectObject.transform().position().x, 0);

    // A jump, so the position and zoom can be checked without running a frame.
    controller->InspectBuilding(2, true);
    EXPECT_FLOAT_EQ(inspectObject.transform().position().x, -2);
    // The depth is the controller's kCameraZ, not the z of 0 from the building's centre.
    EXPECT_FLOAT_EQ(inspectObject.transform().position().z, -10);
    // The inspect factor 0.2 times the widest zoom 5 gives a size of 1.
    EXPECT_FLOAT_EQ(lens.orthographicSize(), 0.2f * 5);

    controller->SetInspectCameraEnable(false);
    EXPECT_FALSE(inspectObject.activeSelf());
}

}  // namespace
}  // namespace Mirelo::IslandScene

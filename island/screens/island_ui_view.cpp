/*
 * Runs the island screen from wiring to teardown. Start subscribes to the model and the buttons
 * and then loads the current island; IslandDidLoad builds its instance and starts the enter
 * sequence, which at its end opens the screen and begins to follow the island's record. _isReady
 * is the gate between these phases: while it is false, records are dropped and regained focus does
 * not open the view. Optional parts of the flow come in as functions in steps. Callbacks hold an
 * Engine::Ref and look the view up again when they run, because they can arrive after it is gone.
 */
#include "island/screens/island_ui_view.h"

#include <memory>

#include "core/user/user_manager.h"
#include "foundation/events/analytics_event_extension.h"
#include "island/screens/i_island_tutorial_launcher.h"
#include "island/screens/weekly_review_ui_view.h"
#include "platform/assets/object_template.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_root_element_extensions.h"
#include "ui/screen/color_scheme.h"
#include "ui/text/localization_manager.h"
#include "ui/theme/colors.h"

namespace Mirelo::IslandScene {

// Gives one unit for a step that is unset or throws when called, so the chain behind it moves on.
// Take(1) cuts a longer stream to its first unit. Only the call itself is guarded: an error sent
// later by the step's stream reaches the chain, and a stream that ends without a unit ends the
// chain there.
Rx::Observable<Rx::Unit> IslandUIView::Run(const Step& step) {
    if (!step) return Rx::Return(Rx::unit);
    try {
        return step().Take(1);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandUIView :] island step");
        return Rx::Return(Rx::unit);
    }
}

// Enters the default navigation stack, attaches the other views, subscribes and loads, in that
// order. The try spans the subscriptions and the load, so an exception in either still ends in
// IslandDidLoad.
void IslandUIView::Start() {
    Navigation::NavigationStack::Default().Push(
        Navigation::StackElementRef<Navigation::IStackRootElement>(this));
    IslandUIViewModel* model = viewModel();
    if (!model) return;
    auto self = Engine::Ref<IslandUIView>(this);
    AttachPopups();
    AttachTutorials();
    AttachScreens();
    AttachIslandSelect();

    try {
        _disposables.Add(model->BuildingWillUpgrade().ObserveOnMainThread().Subscribe(
            [self](const BuildingManager::BuildingChange& change) {
                if (IslandUIView* view = self.Get()) view->OnBuildingWillUpgrade(change);
            }));
        _disposables.Add(model->BuildingWillAddSkin().ObserveOnMainThread().Subscribe(
            [self](const BuildingManager::BuildingChange& change) {
                if (IslandUIView* view = self.Get()) view->OnBuildingWillAddSkin(change);
            }));
        _disposables.Add(
            model->BuildingUpgradable().ObserveOnMainThread().Subscribe([self](bool upgradable) {
                if (IslandUIView* view = self.Get()) view->SetUpdatable(upgradable);
            }));
        // The story's progress arrives only with the island's sync.
        _disposables.Add(
            model->StoryFinishEvent().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
                IslandUIView* view = self.Get();
                if (IslandUIViewModel* m = view ? view->viewModel() : nullptr)
                    view->_disposables.Add(m->SyncIsland().Subscribe());
            }));
        _disposables.Add(
            model->GemAmountDidChange().ObserveOnMainThread().Subscribe([self](int amount) {
                if (IslandUIView* view = self.Get()) view->UpdateTextGemAmount(amount);
            }));
        // Take(1) starts the share tutorial at most once per Start, however often the event comes.
        _disposables.Add(model->SecondIslandUnlocked().Take(1).ObserveOnMainThread().Subscribe(
            [self](const Rx::Unit&) {
                if (IslandUIView* view = self.Get())
                    view->_disposables.Add(Run(view->steps.shareTutorial).Subscribe());
            }));
        // The buttons are optional scene references; a scene without one only lacks that action.
        if (ZtButton* close = btnClose.Get())
            _disposables.Add(
                close->ThrottledClick().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
                    IslandUIView* view = self.Get();
                    if (IslandUIViewModel* m = view ? view->viewModel() : nullptr)
                        m->SwitchToHome();
                }));
        if (ZtButton* share = btnShare.Get())
            _disposables.Add(
                share->ThrottledClick().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
                    Events::AnalyticsEventExtension::Log("component_action",
                                                         {{"type", "btn"},
                                                          {"location", "island"},
                                                          {"user_action", "click"},
                                                          {"app_action", "snapshot"}});
                    if (IslandUIView* view = self.Get()) view->ShowShareCamera();
                }));
        if (IconButton* develop = btnDevelop.Get())
            _disposables.Add(
                develop->ThrottledClick().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
                    if (IslandUIView* view = self.Get()) view->OpenCollection();
                }));
        StartSyncWiring();
        // Comes after the wiring, so the subscriptions exist before the load can finish.
        LoadIsland(model->CurrentIslandId());
    } catch (...) {
        // The null island sends IslandDidLoad down its way back to Home; the id -1 shows up only
        // in the error text there.
        Engine::Log::Exception(std::current_exception(), "[IslandUIView :] start");
        // The scene must still be reported ready.
        IslandDidLoad(nullptr, -1);
    }
}

// The load and the enter sequence are cancelled first, so neither can build or open anything
// during teardown. ClearCurrentIslandInstance only sets the current instance aside, so
// DestroyLastIslandThemeView has to follow it to destroy that instance. The model is still needed
// for both releases, which is why the base class comes last.
void IslandUIView::OnDestroy() {
    _loading.Dispose();
    _enterEvents.Dispose();
    _reconnect.Dispose();
    ClearCurrentIslandInstance();
    _updateIslandDisposable.Dispose();
    DestroyLastIslandThemeView();
    if (IslandUIViewModel* model = viewModel()) model->ReleaseIslandData();
    UIView::OnDestroy();
}

// Loads the audio, then the island, and waits kBuildSeconds before handing the result over. The
// instance on screen is set aside and stays in the scene until IslandDidLoad destroys it. Setting
// _loading drops a load still under way, so the latest request wins.
void IslandUIView::LoadIsland(int islandId) {
    IslandUIViewModel* model = viewModel();
    if (!model) return;
    ClearCurrentIslandInstance();
    auto self = Engine::Ref<IslandUIView>(this);
    auto model_ref = Engine::Ref<IslandUIViewModel>(model);
    // Shared by the value, error and completion handlers, so that one load reports once. A good
    // load calls done(island) and then, on completion, done(nullptr), which returns at the flag. A
    // load that fails or ends empty makes its first call with null.
    auto loaded = std::make_shared<bool>(false);
    auto done = [self, loaded, islandId](const IslandManager::IslandRef& island) {
        if (*loaded) return;
        *loaded = true;
        if (IslandUIView* view = self.Get()) view->IslandDidLoad(island, islandId);
    };
    _loading.Set(model->LoadIslandAudio()
                     .ObserveOnMainThread()
                     .SelectMany([model_ref, islandId](const Rx::Unit&) {
                         IslandUIViewModel* m = model_ref.Get();
                         return m ? m->LoadIsland(islandId) : Rx::Empty<IslandManager::IslandRef>();
                     })
                     .Take(1)
                     .Delay(kBuildSeconds)
                     .Subscribe([done](const IslandManager::IslandRef& island) { done(island); },
                                [done](const Rx::Error& error) {
                                    Engine::Log::Exception(error, "[IslandUIView :] island load");
                                    done(nullptr);
                                },
                                [done] { done(nullptr); }));
}

// Takes the result of a load, null if it failed. Both events are published before the null check,
// so whatever waits for the scene is released in either case.
void IslandUIView::IslandDidLoad(const IslandManager::IslandRef& island, int islandId) {
    DestroyLastIslandThemeView();
    _isIslandReady = true;
    IslandUIViewModel* model = viewModel();
    if (!model) return;
    model->PublishSceneReady();
    model->PublishIslandDidChangeEvent();
    if (!island) {
        // Without content there is no island to show: back to Home rather
        // than a scene that never gets ready.
        Engine::Log::Error("[IslandUIView :] island " + std::to_string(islandId) +
                           " has no content; back to Home");
        model->SwitchToHome();
        return;
    }
    // LoadIsland has reset this reference, so it is normally empty here. A live one means an
    // instance already stands, and a second must not be built beside it.
    if (islandThemeView.IsAlive()) return;
    // Closes the gate before anything is built, so that neither focus nor a record acts on a
    // half-built island.
    _isReady = false;
    CloseImmediately();
    UpdateUI();
    CreateIslandInstance(*island);
    // The island on screen, also when another one was asked for and could
    // not load.
    _lastLoadIslandId = island->id;
    // Needs the instance made above, because the sequence takes its picture with that instance's
    // camera.
    ExecuteEnterEvents(*island);
}

// Ends with a live islandThemeView whether or not the template works: an island without one, or
// whose template throws, gets an empty object, and a root without the component gets one added. An
// added component has no screenshot camera, so TakeScreenshot passes over it and the enter
// sequence still reaches its end.
void IslandUIView::CreateIslandInstance(const Data::IslandData& island) {
    Engine::GameObject* instance = nullptr;
    if (island.islandPrefab) {
        try {
            instance = &island.islandPrefab->Instantiate(&transform());
        } catch (...) {
            Engine::Log::Exception(std::current_exception(), "[IslandUIView :] island template");
        }
    } else {
        Engine::Log::Warning("[IslandUIView :] island " + std::to_string(island.id) +
                             " has no template");
    }
    if (!instance)
        instance = &Engine::GameObject::Create("Island_" + std::to_string(island.id), &transform());
    IslandThemeView* theme = instance->GetComponent<IslandThemeView>();
    if (!theme) theme = &instance->AddComponent<IslandThemeView>();
    islandThemeView = theme;
    // Reset before the review places the island, so that the reset cannot undo that placement.
    instance->transform().SetPosition({0, 0, 0});
    if (WeeklyReviewUIView* review = weeklyReviewUIView.Get())
        review->PlaceIslandForReview(*theme, island.id);
    WireShareTrigger(*theme);
    BindTutorialStory(island);
    if (ZtText* name = textIslandName.Get()) {
        // A name the host cannot give must not keep the island off screen.
        try {
            name->SetTextByKey(island.GetNameKey());
        } catch (...) {
            Engine::Log::Exception(std::current_exception(), "[IslandUIView :] island name");
        }
    }
    // Triggers stay off until the first sync has answered.
    if (steps.setStoryCanBeTriggered) steps.setStoryCanBeTriggered(false);
    // Sets the world up from the record as it stands, possibly null, because the status is not
    // observed until the enter sequence has ended.
    IslandUIViewModel* model = viewModel();
    UpdateWorld(model ? model->IslandStatus().Value().get() : nullptr);
}

// Brings buildings, inhabitants and story triggers in line with the record, in that order. Runs
// once when an instance is built, where the record may be null, and again for records
// OnIslandStatus accepts.
void IslandUIView::UpdateWorld(const SaveSystem::IslandSaveData* record) {
    // One part of the world that cannot follow the record must not keep the
    // others, or the enter sequence behind them, from running.
    auto guarded = [](const char* what, auto&& update) {
        try {
            update();
        } catch (...) {
            Engine::Log::Exception(std::current_exception(),
                                   std::string("[IslandUIView :] ") + what);
        }
    };
    if (BuildingsController* buildings = buildingsController.Get())
        guarded("buildings", [&] { buildings->UpdateBuildingViews(record); });
    if (InhabitantsController* inhabitants = inhabitantsController.Get())
        guarded("inhabitants", [&] { inhabitants->UpdateInhabitantViews(record); });
    if (steps.updateStoryViews) guarded("story triggers", [&] { steps.updateStoryViews(record); });
}

// Plays introduction, story tutorial, a short delay, the island's picture and the weekly review
// one after another; SelectMany starts a step only when the one before has sent its unit. The
// chain sits in _enterEvents, so ClearCurrentIslandInstance stops it when another island is asked
// for, and an old island's chain cannot open the screen over the new one.
void IslandUIView::ExecuteEnterEvents(const Data::IslandData& island) {
    auto self = Engine::Ref<IslandUIView>(this);
    const int islandId = island.id;
    // Wraps a step so that it ignores the value before it and looks the view up first. A destroyed
    // view yields an empty stream, which ends the chain without reaching the subscriber.
    auto next = [self](auto make) {
        return [self, make](const auto&) -> Rx::Observable<Rx::Unit> {
            IslandUIView* view = self.Get();
            return view ? make(*view) : Rx::Empty<Rx::Unit>();
        };
    };
    _enterEvents.Set(
        Run(steps.showIntroduction)
            .ObserveOnMainThread()
            .SelectMany(next([](IslandUIView& v) { return Run(v.steps.storyTutorial); }))
            .ObserveOnMainThread()
            .SelectMany(next([](IslandUIView&) {
                return Rx::Timer(kScreenshotDelaySeconds).AsUnitObservable();
            }))
            .SelectMany(next([](IslandUIView& v) { return v.TakeScreenshot(); }))
            .SelectMany(next([islandId](IslandUIView& v) {
                // The scene's review view takes the place of steps.showWeeklyReview when there is
                // one. Run calls the lambda at once, so its reference to the view is not used
                // after this call.
                WeeklyReviewUIView* review = v.weeklyReviewUIView.Get();
                if (!review) return Run(v.steps.showWeeklyReview);
                return Run([&v, review, islandId] { return review->Show(v, islandId); });
            }))
            .ObserveOnMainThread()
            .Take(1)
            .Subscribe([self](const Rx::Unit&) {
                IslandUIView* view = self.Get();
                if (!view) return;
                // Set before the observation starts: a record delivered straight away would
                // otherwise be dropped by OnIslandStatus.
                view->_isReady = true;
                view->Open();
                view->StartObserveIslandStatus();
            }));
}

// Each observation gets its own firstRecord flag, so the sync step can run once per island entered
// and not just once in the view's life. Setting the serial disposable ends the previous
// observation.
void IslandUIView::StartObserveIslandStatus() {
    IslandUIViewModel* model = viewModel();
    if (!model) return;
    auto self = Engine::Ref<IslandUIView>(this);
    auto firstRecord = std::make_shared<bool>(true);
    _updateIslandDisposable.Set(model->IslandStatus().ObserveOnMainThread().Subscribe(
        [self, firstRecord](const Record& record) {
            if (IslandUIView* view = self.Get()) view->OnIslandStatus(record, firstRecord);
        }));
}

// Applies a record to the world at once, then runs new inhabitants, sync and completion as a
// chain. A record for another island is ignored: with island 2 in the model, one whose islandId is
// 1 changes nothing.
void IslandUIView::OnIslandStatus(const Record& record, const std::shared_ptr<bool>& firstRecord) {
    IslandUIViewModel* model = viewModel();
    if (!model || !record || !_isReady) return;
    const IslandManager::IslandRef island = model->Island().Value();
    if (!island || record->islandId != island->id) return;

    UpdateWorld(record.get());
    // The world already follows the record; only the steps are left out, so that they do not start
    // on top of a presentation. firstRecord stays true, so a later record still gets the sync
    // step.
    if (steps.isNewInhabitantPresenting && steps.isNewInhabitantPresenting()) return;

    auto self = Engine::Ref<IslandUIView>(this);
    const int islandId = record->islandId;
    // The flag is cleared when this step runs and not when the record arrives, so a chain that
    // ends earlier leaves the sync to the next one. Of two records in a row, one plays the sync
    // and the other just passes a unit on.
    auto sync = [self, firstRecord, islandId](const Rx::Unit&) -> Rx::Observable<Rx::Unit> {
        IslandUIView* view = self.Get();
        if (!view || !*firstRecord) return Rx::Return(Rx::unit);
        *firstRecord = false;
        if (view->steps.syncIslandRoutine) return view->steps.syncIslandRoutine(islandId).Take(1);
        return view->PlaySyncIslandAnim(islandId).Take(1);
    };
    // Decides whether the chain goes on. An island that is not completed, or whose completion may
    // not be shown now, ends it with an empty stream; offline mode passes a unit on without
    // showing anything. The indicator is closed ahead of these checks, so it does not depend on
    // their outcome.
    auto complete = [self, islandId](const Rx::Unit&) -> Rx::Observable<Rx::Unit> {
        IslandUIView* view = self.Get();
        IslandUIViewModel* m = view ? view->viewModel() : nullptr;
        if (!m) return Rx::Empty<Rx::Unit>();
        view->CloseSyncIndicator();
        if (!m->CheckIsCurrentIslandCompleted()) return Rx::Empty<Rx::Unit>();
        if (view->steps.canShowIslandComplete && !view->steps.canShowIslandComplete(islandId))
            return Rx::Empty<Rx::Unit>();
        if (m->isOfflineMode()) return Rx::Return(Rx::unit);
        return Run(view->steps.tryShowIslandCompleted);
    };
    // Ends with the observation: a new island drops the old island's chain.
    _statusChains.Add(
        Run(steps.tryShowNewInhabitants)
            .ObserveOnMainThread()
            .SelectMany(sync)
            .ObserveOnMainThread()
            .SelectMany(complete)
            .Subscribe(
                [self](const Rx::Unit&) {
                    // Reached only when the completion step sends a unit, thus not for an
                    // unfinished island. The tutorials belong to island 1 and are skipped while
                    // another tutorial runs.
                    IslandUIView* view = self.Get();
                    IslandUIViewModel* m = view ? view->viewModel() : nullptr;
                    if (!m || m->CurrentIslandId() != 1 || m->isTutorialRunning) return;
                    view->_disposables.Add(Run(view->steps.islandTutorials).Subscribe());
                },
                [](const Rx::Error& error) {
                    Engine::Log::Exception(error, "[IslandUIView :] island record steps");
                }));
}

// A step, if set, replaces the scene's own tips animator; with neither there is nothing to close.
void IslandUIView::CloseSyncIndicator() {
    if (steps.closeSyncIndicator)
        steps.closeSyncIndicator();
    else if (OfflineTipsAnimator* tips = offlineTipsAnimator.Get())
        tips->CloseAnimRoot();
}

// Closes the screen, plays the upgrade, reopens, syncs and takes the picture last, so that the
// saved picture shows the upgraded building. Without a buildings controller the sequence is a
// single unit and the screen reopens with no animation.
void IslandUIView::OnBuildingWillUpgrade(const BuildingManager::BuildingChange& change) {
    BuildingsController* buildings = buildingsController.Get();
    // Keeps records and regained focus from updating or opening the screen while the upgrade
    // plays.
    _isReady = false;
    CloseImmediately();
    auto self = Engine::Ref<IslandUIView>(this);
    Rx::Observable<Rx::Unit> sequence =
        buildings ? buildings->UpgradeBuilding(change.first, change.second).Take(1)
                  : Rx::Return(Rx::unit);
    _disposables.Add(sequence.ObserveOnMainThread()
                         .SelectMany([self](const Rx::Unit&) -> Rx::Observable<Rx::Unit> {
                             IslandUIView* view = self.Get();
                             IslandUIViewModel* m = view ? view->viewModel() : nullptr;
                             if (!m) return Rx::Empty<Rx::Unit>();
                             view->_isReady = true;
                             view->Open();
                             return m->SyncIsland().Take(1);
                         })
                         .ObserveOnMainThread()
                         .SelectMany([self](const Rx::Unit&) -> Rx::Observable<Rx::Unit> {
                             IslandUIView* view = self.Get();
                             return view ? view->TakeScreenshot() : Rx::Empty<Rx::Unit>();
                         })
                         .Subscribe([](const Rx::Unit&) {},
                                    [](const Rx::Error& error) {
                                        Engine::Log::Exception(error,
                                                               "[IslandUIView :] building upgrade");
                                    }));
}

// Unlike an upgrade, this leaves _isReady alone, closes with the ordinary Close and does not sync.
// The picture is taken before the screen comes back, and reopening follows success and error
// alike.
void IslandUIView::OnBuildingWillAddSkin(const BuildingManager::BuildingChange& change) {
    BuildingsController* buildings = buildingsController.Get();
    // The island stays visible while the screen closes around it.
    _blockSetIslandTheme = true;
    Close();
    auto self = Engine::Ref<IslandUIView>(this);
    Rx::Observable<Rx::Unit> sequence =
        buildings ? buildings->AddSkinToBuilding(change.first, change.second).Take(1)
                  : Rx::Return(Rx::unit);
    // Open runs while the block is still set, so opening cannot switch the island's instance
    // either; only then do later toggles count again.
    auto reopen = [self] {
        IslandUIView* view = self.Get();
        if (!view) return;
        view->Open();
        view->_blockSetIslandTheme = false;
    };
    _disposables.Add(sequence.ObserveOnMainThread()
                         .SelectMany([self](const Rx::Unit&) -> Rx::Observable<Rx::Unit> {
                             IslandUIView* view = self.Get();
                             return view ? view->TakeScreenshot() : Rx::Empty<Rx::Unit>();
                         })
                         .ObserveOnMainThread()
                         .Subscribe([reopen](const Rx::Unit&) { reopen(); },
                                    [reopen](const Rx::Error& error) {
                                        Engine::Log::Exception(error,
                                                               "[IslandUIView :] building skin");
                                        reopen();
                                    }));
}

// Renders a square picture with the theme's camera and sends one unit when it is saved. A missing
// camera or model, an empty picture and a failed save give a unit as well, because the enter
// sequence and the skin change wait for it before they open the screen.
Rx::Observable<Rx::Unit> IslandUIView::TakeScreenshot() {
    IslandThemeView* theme = islandThemeView.Get();
    ScreenshotCameraController* camera = theme ? theme->screenshotCamera.Get() : nullptr;
    IslandUIViewModel* model = viewModel();
    if (!camera || !model) return Rx::Return(Rx::unit);
    Engine::GameObject& instance = theme->gameObject();
    // A hidden instance is shown for the render alone and then hidden again. SetActive is called
    // directly, past ToggleIslandThemeView, so no state change is published and
    // _blockSetIslandTheme does not get in the way.
    const bool hidden = !instance.activeSelf();
    if (hidden) instance.SetActive(true);
    std::shared_ptr<Gfx::Texture2D> picture =
        camera->TakeScreenshot({kScreenshotSize, kScreenshotSize});
    if (hidden) instance.SetActive(false);
    if (!picture) return Rx::Return(Rx::unit);
    return model->SaveIslandScreenshot(std::move(picture))
        .Take(1)
        .Catch([](const Rx::Error& error) -> Rx::Observable<Rx::Unit> {
            Engine::Log::Exception(error, "[IslandUIView :] island picture");
            return Rx::Return(Rx::unit);
        });
}

// Stops what follows the current island, then sets its instance aside instead of destroying it.
// One set aside earlier goes first, as its reference is about to be overwritten. With island 1 on
// screen, one call moves it to lastIslandThemeView; a second call before a new island is built
// destroys it and leaves both references empty.
void IslandUIView::ClearCurrentIslandInstance() {
    _updateIslandDisposable.Set(Rx::Disposable());
    _statusChains.Clear();
    _enterEvents.Set(Rx::Disposable());
    DestroyLastIslandThemeView();
    lastIslandThemeView = islandThemeView;
    islandThemeView.Reset();
}

// The data is released only together with a live instance, so a repeated call does not release it
// twice.
void IslandUIView::DestroyLastIslandThemeView() {
    if (IslandThemeView* last = lastIslandThemeView.Get()) {
        Engine::Object::Destroy(last->gameObject());
        if (IslandUIViewModel* model = viewModel()) model->ReleaseLastIslandData();
    }
    lastIslandThemeView.Reset();
}

// Publishes real changes only: two calls with the same value send one event at most. A request
// made while the block is set is dropped, not kept for later.
void IslandUIView::ToggleIslandThemeView(bool enabled) {
    IslandThemeView* theme = islandThemeView.Get();
    if (_blockSetIslandTheme || !theme || theme->gameObject().activeSelf() == enabled) return;
    theme->gameObject().SetActive(enabled);
    _islandThemeViewStateChanged.OnNext(enabled);
}

void IslandUIView::ToggleShareButton(bool enabled) {
    if (ZtButton* share = btnShare.Get()) share->gameObject().SetActive(enabled);
}

void IslandUIView::UpdateTextGemAmount(int amount) {
    if (UserGemAmount* gems = userGemAmount.Get()) gems->SetGemAmount(amount);
}

// Without a gem display the caller still gets its unit and can go on.
Rx::Observable<Rx::Unit> IslandUIView::PlayReceiveGemAnimation() {
    UserGemAmount* gems = userGemAmount.Get();
    if (!gems) return Rx::Return(Rx::unit);
    return gems->PlayReceiveGemAnimation({0, 0, 0});
}

// Called outside the try in Start, so it has to catch for itself; otherwise a failing launcher
// would keep the island from loading.
void IslandUIView::AttachTutorials() {
    IslandUIViewModel* model = viewModel();
    if (!model) return;
    try {
        // A scene without the tutorial engine runs without its tutorials.
        if (IIslandTutorialLauncher* launcher = model->TutorialLauncher()) launcher->Attach(*this);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandUIView :] tutorials");
    }
}

void IslandUIView::SetUpdatable(bool upgradable) {
    if (IconButton* develop = btnDevelop.Get()) develop->ToggleNotificationIcon(upgradable);
}

// Init comes before the push, so the collection has its island before the stack can show it.
void IslandUIView::OpenCollection() {
    IslandUIViewModel* model = viewModel();
    CollectionUIView* collection = collectionUIView.Get();
    if (!model || !collection) return;
    collection->Init(model->Island().Value());
    Navigation::StackRootElementExtensions::Push(
        Navigation::StackElementRef<Navigation::IStackRootElement>(this),
        Navigation::StackElementRef<Navigation::IStackElement>(collection));
    CloseSyncIndicator();
}

// Opens only a ready, closed view, so focus that returns during a load or an upgrade leaves the
// screen shut. The view event is logged only once a load has reported its result, be it an island
// or none.
void IslandUIView::BecomeFocusedElement() {
    if (_isReady && !isViewOpened()) Open();
    ToggleIslandThemeView(true);
    if (_isIslandReady)
        if (IslandUIViewModel* model = viewModel()) model->LogViewIslandEvent();
}

// Leaves _isReady as it is, so BecomeFocusedElement can open the view again when focus returns.
void IslandUIView::ResignFocus(bool) {
    if (isViewOpened()) Close();
}

void IslandUIView::UpdateUI() {
    // The HUD's look (texts from the host, colours) must not keep the island
    // from being placed or the screen from opening.
    try {
        UpdateHud();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandUIView :] HUD");
    }
}

// The colours depend on the island's id, so nothing is painted before the model has an island. An
// exception ends the update at that point and is caught in UpdateUI: what was set before it stays,
// and the rest keeps its old look.
void IslandUIView::UpdateHud() {
    IslandUIViewModel* model = viewModel();
    if (!model || !model->Island().Value()) return;
    const int islandId = model->Island().Value()->id;
    for (IconButton* button : {btnDiary.Get(), btnDevelop.Get()}) {
        if (!button) continue;
        button->SetTextColor(Colors::GetGeneralColor("secondary_gray", "700"));
        button->SetIconColor(Colors::GetGeneralColor("secondary_gray", "700"));
        button->SetNotificationColor(Colors::GetGeneralColor("primary_blue", "700"));
        button->SetBorderColor(Colors::GetIslandColor(islandId, "btnoutline"));
    }
    if (ZtTextButton* switchIsland = btnSwitchIsland.Get()) {
        const Engine::Color white =
            ColorScheme::ToColor(Colors::GetGeneralColor("white_alpha", "1000"));
        switchIsland->SetButtonColor(white);
        switchIsland->SetTextColor(white);
        switchIsland->SetBackgroundColor(
            ColorScheme::ToColor(Colors::GetIslandColor(islandId, "primarylight")));
    }
    if (IconButton* diary = btnDiary.Get()) {
        // Clears the diary's notification icon on each update, whether or not the button is then
        // shown.
        diary->ToggleNotificationIcon(false);
        diary->gameObject().SetActive(model->ShowDiaryButton());
    }
    UpdateSyncUI();
    UpdateRTLLayout();
}

}  // namespace Mirelo::IslandScene

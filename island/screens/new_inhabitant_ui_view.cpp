/*
 * Presents new inhabitants one card at a time, each with a picture, name, description and unlock
 * reason, and lets the player close or share it. The view model announces a card, and after a
 * delay SetCharacter opens the view, fills it and sets a timer for sound and particles. Closing
 * asks the model for the next inhabitant, whose announcement starts the same path again. Sharing
 * photographs the card's area, saves the picture through the model and then hands over the texts.
 * Delayed callbacks hold handles and check them first, because the view or the model may be gone
 * by then.
 */
#include "island/screens/new_inhabitant_ui_view.h"

#include <string>
#include <vector>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "core/audio/island_audio_sets.h"
#include "core/container/di_container.h"
#include "foundation/data/building_data.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_store.h"
#include "island/world/island_camera_controller.h"
#include "platform/engine/log.h"
#include "platform/gfx/texture_2d.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/screen/color_scheme.h"
#include "ui/text/localization_manager.h"
#include "ui/theme/colors.h"
#include "ui/widgets/particle_system_player.h"

namespace Mirelo::IslandScene {

namespace {

Engine::Color ToColor(Gfx::Color32 c) { return ColorScheme::ToColor(c); }

// Skips a null widget, so UpdateUI can pass its references straight in without checking each one.
void Paint(UiKit::Image* image, Gfx::Color32 color) {
    if (image) image->SetColor(ToColor(color));
}
void Paint(ZtText* text, Gfx::Color32 color) {
    if (text) text->SetColor(ToColor(color));
}

}  // namespace

// Wires the view to its model and buttons. Without a model nothing is subscribed, and a button
// that is not assigned is left out without affecting the rest.
void NewInhabitantUIView::Start() {
    NewInhabitantUIViewModel* model = viewModel();
    if (!model) return;
    auto self = Engine::Ref<NewInhabitantUIView>(this);
    // The delay ignores the time scale, so a card still appears while game time is slowed or
    // stopped.
    _disposables.Add(model->NewInhabitantWillShow()
                         .Delay(kCardDelaySeconds, Rx::Scheduler::MainThreadIgnoreTimeScale())
                         .ObserveOnMainThread()
                         .Subscribe([self](const NewInhabitantUIViewModel::Card& card) {
                             if (NewInhabitantUIView* view = self.Get()) view->SetCharacter(card);
                         }));
    if (ZtButton* close = btnClose.Get())
        _disposables.Add(close->ThrottledClick().ObserveOnMainThread().Subscribe(
            [self](const Rx::Unit&) {
                if (NewInhabitantUIView* view = self.Get()) view->OnCloseClicked();
            }));
    if (ZtButton* share = btnShare.Get())
        _disposables.Add(share->ThrottledClick().ObserveOnMainThread().Subscribe(
            [self](const Rx::Unit&) {
                if (NewInhabitantUIView* view = self.Get()) view->OnShareClicked();
            }));
    _disposables.Add(model->AllInhabitantDidShow().Subscribe([self](const Rx::Unit&) {
        if (NewInhabitantUIView* view = self.Get()) view->RleaseData();
    }));
}

// The effects timer and the share run are held outside _disposables, so they are ended here,
// before the base class cleans up.
void NewInhabitantUIView::OnDestroy() {
    _playParticleAnimationDisposable.Dispose();
    _share.Dispose();
    UIView::OnDestroy();
}

// Closes before asking for the next card, which opens the view again by way of SetCharacter after
// the delay. The review window is considered only when ShowNextInhabitant returns false, so it
// does not come up between two cards.
void NewInhabitantUIView::OnCloseClicked() {
    NewInhabitantUIViewModel* model = viewModel();
    Close();
    if (model && !model->ShowNextInhabitant()) model->PresentReviewWindowIfNeeded();
}

void NewInhabitantUIView::OnShareClicked() {
    NewInhabitantUIViewModel* model = viewModel();
    IslandCameraController* camera = islandCameraController.Get();
    UiKit::Image* area = imageInhabitantBackground.Get();
    if (!model || !camera || !area) {
        Engine::Log::Warning("[NewInhabitantUIView :] nothing to take the share picture with");
        return;
    }
    // The picture is limited to the rectangle of the card's background image. With no rectangle or
    // no picture the share ends here, before anything is saved or logged.
    auto rect = UiKit::RectTransform::Of(area->gameObject());
    std::shared_ptr<Gfx::Texture2D> picture = rect ? camera->TakeScreenshot(*rect, true) : nullptr;
    if (!picture) return;
    // The texts are copied now because saving finishes later, when the labels may already show
    // another inhabitant.
    const std::string subhead = textName.Get() ? textName->text() : std::string();
    const std::string description = textDescription.Get() ? textDescription->text() : std::string();
    auto modelRef = Engine::Ref<NewInhabitantUIViewModel>(model);
    // Sharing is chained behind the save, so a failed save goes straight to the error handler,
    // with neither the event logged nor the share started.
    _share.Set(model->SaveShareScreenshot(std::move(picture))
                   .ObserveOnMainThread()
                   .SelectMany([modelRef, subhead, description](const Rx::Unit&) {
                       NewInhabitantUIViewModel* m = modelRef.Get();
                       // A model that went away during the save ends the chain quietly, with no
                       // event and no share.
                       if (!m) return Rx::Empty<Rx::Unit>();
                       Events::AnalyticsEventExtension::Log("component_action",
                                                            {{"type", "btn"},
                                                             {"user_action", "click"},
                                                             {"app_action", "share_inhabitant"},
                                                             {"location", "island"}},
                                                            m->services().GetObject<Events::EventStore>());
                       return m->ShareImage(subhead, description);
                   })
                   .Subscribe([](const Rx::Unit&) {},
                              [](const Rx::Error& error) {
                                  Engine::Log::Exception(error, "[NewInhabitantUIView :] share");
                              }));
}

// A card without an inhabitant is ignored before Open, so the view never comes up empty.
void NewInhabitantUIView::SetCharacter(const NewInhabitantUIViewModel::Card& card) {
    NewInhabitantUIViewModel* model = viewModel();
    if (!model || !card || !card->inhabitant) return;
    Open();
    // Ends the timer of an earlier card, so its sound and particles do not start on this one.
    _playParticleAnimationDisposable.Set(Rx::Disposable());

    const Data::InhabitantData& inhabitant = *card->inhabitant;
    if (UiKit::Image* avatar = imageInhabitant.Get()) avatar->SetSprite(card->avatar);
    if (ZtText* name = textName.Get()) name->SetTextByKey(inhabitant.GetNameKey());
    if (ZtText* description = textDescription.Get())
        description->SetTextByKey(inhabitant.GetDescriptionKey());
    if (ZtText* reason = textUnlockReason.Get()) {
        // Stays empty when no building is required or the lookup fails. It is set on the label
        // either way, so the reason of the previous card does not remain.
        std::string text;
        if (const auto& building = inhabitant.requirement.building) {
            try {
                LocalizationManager& texts = *model->services().GetObject<LocalizationManager>();
                // The building's name is localized on its own first and becomes the first
                // argument, with the required level as the second.
                text = texts.GetLocalizedStringWithArguments(
                    "island_cha_new_reason",
                    {Json::Value(texts.GetLocalizedString(building->GetNameKey())),
                     Json::Value(inhabitant.requirement.requiredLevel)});
            } catch (...) {
                // A failed lookup costs the card only its reason; the rest of the card and the
                // effects go on.
                Engine::Log::Exception(std::current_exception(),
                                       "[NewInhabitantUIView :] unlock reason");
            }
        }
        reason->SetText(text);
    }

    auto modelRef = Engine::Ref<NewInhabitantUIViewModel>(model);
    auto self = Engine::Ref<NewInhabitantUIView>(this);
    // Starts sound and particles only after the configured delay, once the card is filled. The
    // timer is kept so that the next card or OnDestroy can end it.
    _playParticleAnimationDisposable.Set(
        Rx::Timer(delay).ObserveOnMainThread().Subscribe([self, modelRef](int64_t) {
            NewInhabitantUIView* view = self.Get();
            NewInhabitantUIViewModel* m = modelRef.Get();
            if (!view || !m) return;
            // Sound has its own guard, so missing audio or a failure in it does not keep the
            // particles from playing.
            try {
                IslandAudioSets* sounds = m->services().GetObject<AudioBundleManager>()->islandAudioSets();
                GameAudioPlayer* player = GameAudioPlayer::instance();
                if (sounds && player) player->PlaySoundEffect(sounds->NewResident());
            } catch (...) {
                Engine::Log::Exception(std::current_exception(), "[NewInhabitantUIView :] sound");
            }
            if (ParticleSystemPlayer* particles = view->particle.Get()) particles->PlayParticle();
        }));
}

// Runs when the model reports that all inhabitants have been shown, and lets go of the last
// avatar's sprite so the hidden view does not keep holding it.
void NewInhabitantUIView::RleaseData() {
    if (UiKit::Image* avatar = imageInhabitant.Get()) avatar->SetSprite(nullptr);
}

// Needs the model because the card's background takes its colour from the current island. The
// other colours are the same for all islands.
void NewInhabitantUIView::UpdateUI() {
    NewInhabitantUIViewModel* model = viewModel();
    if (!model) return;
    Paint(imageInhabitantBackground.Get(), Colors::GetIslandColor(model->CurrentIslandId(), "collection"));
    if (ZtButton* share = btnShare.Get())
        share->SetButtonColor(ToColor(Colors::GetGeneralColor("white_alpha", "1000")));
    if (ZtButton* close = btnClose.Get())
        close->SetButtonColor(ToColor(Colors::GetGeneralColor("black_alpha", "600")));
    Paint(textName.Get(), Colors::GetGeneralColor("black_alpha", "600"));
    Paint(textDescription.Get(), Colors::GetGeneralColor("black_alpha", "600"));
    Paint(descriptionBackground.Get(), Colors::GetGeneralColor("secondary_gray", "100"));
    Paint(descriptionHandle.Get(), Colors::GetGeneralColor("secondary_gray", "400"));
}

}  // namespace Mirelo::IslandScene

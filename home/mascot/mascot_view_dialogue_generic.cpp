/*
 * Fills, styles and sizes a speech bubble. ShowDialogue stores the request, loads the text,
 * applies the look of the type and then calls Open, which the variants supply. The stored key,
 * type and theme let the text be reloaded after a language change and the colours follow a theme
 * change without a new request. Update refits the bubble to its text and, while idle, keeps it in
 * place. The MascotViewDialogueSized part adds the scale and position helpers that the variants
 * share.
 */
#include "home/mascot/mascot_view_dialogue_generic.h"

#include <vector>

#include "foundation/utility/random_list_extenision.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/rounded_corners.h"
#include "platform/uikit/text_component.h"
#include "ui/buttons/zt_button.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/text/localization_manager.h"
#include "ui/text/text_sizer.h"
#include "ui/text/zt_text.h"
#include "ui/theme/colors.h"

namespace Mirelo::HomeScene {

namespace {

Engine::Color ToColor(Gfx::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Engine::Color General(const char* type, const char* option) {
    return ToColor(Colors::GetGeneralColor(type, option));
}

// Images that are not set are skipped, so a bubble may lack some of these parts.
void Show(const Engine::Ref<UiKit::Image>& image, bool shown) {
    if (UiKit::Image* i = image.Get()) i->SetEnabled(shown);
}

void Tint(const Engine::Ref<UiKit::Image>& image, Engine::Color color) {
    if (UiKit::Image* i = image.Get()) i->SetColor(color);
}

// Splits at every "\n\n", keeping empty pieces.
std::vector<std::string> SplitAtBlankLines(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // For "a", a blank line and "b", the break is found at 1, "a" is stored, and the search goes
    // on from 3.
    for (size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    // The rest is always added, so empty text gives one empty piece and the result is never an
    // empty list. After a trailing break, start equals the length, for which substr returns an
    // empty string.
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

MascotViewDialogueGeneric::MascotViewDialogueGeneric() = default;

MascotViewDialogueGeneric::MascotViewDialogueGeneric(DIContainer& container)
    : _lazyLocalizationManager(container), _lazyScreenAspectManager(container) {}

MascotViewDialogueGeneric::~MascotViewDialogueGeneric() = default;

void MascotViewDialogueGeneric::ShowDialogue(DialogueType type, const std::string& key,
                                             bool isNeedGetRandomTextInKey) {
    // The key and the flag must be stored first, because RefreshTextDialog reads them from the
    // members. Text and look are both set before Open runs.
    _currentTextKey = key;
    _isNeedGetRandomTextInKey = isNeedGetRandomTextInKey;
    _currentDialogueType = type;
    RefreshTextDialog();
    SetDialogueType(type);
    Open();
}

void MascotViewDialogueGeneric::RefreshTextDialog() {
    // The key is empty until the first ShowDialogue, so a language change before that does
    // nothing.
    if (_currentTextKey.empty()) return;
    LocalizationManager* localization = _lazyLocalizationManager.Value();
    if (!localization) return;
    std::string text = localization->GetLocalizedString(_currentTextKey);
    // The shuffle is repeated on each refresh, so a language change may also bring up a different
    // line.
    if (_isNeedGetRandomTextInKey) text = Utility::RandomListExtenision::Shuffled(SplitAtBlankLines(text));
    if (ZtText* label = textDialogue.Get()) label->SetText(text);
}

// The switch picks the values and the code below applies them all, so nothing is left over from
// the previous type. Going from DailyReview to Default, for instance, takes the radius from 26
// back to 14, the largest font size from 14 to 12, and makes the button inactive again.
void MascotViewDialogueGeneric::SetDialogueType(DialogueType type) {
    _currentDialogueType = type;
    bool background = true;
    bool interactable = false;
    bool chatImages = false;
    float maxFontSize = 12;
    float radius = 14;
    Engine::Color textColor;
    Engine::Color backgroundColor;
    switch (type) {
        case DialogueType::Default:
            // Default hides the plain background and arrow and shows the two chat images in their
            // place, tinted from the theme.
            background = false;
            chatImages = true;
            textColor = ToColor(_currentTheme.DialogDefaultColor);
            backgroundColor = General("secondary_gray", "100");
            break;
        case DialogueType::Gold:
            textColor = General("secondary_yellow", "800");
            backgroundColor = General("secondary_yellow", "300");
            break;
        case DialogueType::DailyReview:
            interactable = true;
            maxFontSize = 14;
            radius = 26;
            textColor = General("white_alpha", "1000");
            backgroundColor = General("primary_blue", "600");
            break;
        case DialogueType::CaptureIdea:
            interactable = true;
            maxFontSize = 14;
            radius = 26;
            textColor = General("white_alpha", "1000");
            backgroundColor = ToColor({255, 165, 112, 255});
            break;
    }
    Show(imageDialogueBackground, background);
    Show(imageDialogueArrow, background);
    Tint(imageDialogueBackground, backgroundColor);
    Tint(imageDialogueArrow, backgroundColor);
    Show(imageDialogueChatUp, chatImages);
    Show(imageDialogueChatDown, chatImages);
    if (chatImages) {
        Tint(imageDialogueChatUp, ToColor(_currentTheme.DialogChatColor));
        Tint(imageDialogueChatDown, ToColor(_currentTheme.DialogChatColor));
    }
    if (ZtText* label = textDialogue.Get()) {
        label->SetColor(textColor);
        if (UiKit::TextComponent* text = label->textComponent()) text->SetFontSizeMax(maxFontSize);
    }
    if (ZtButton* button = btnDialogue.Get()) button->interactable = interactable;
    if (UiKit::RoundedCorners* corners = roundedCorners.Get()) corners->SetRadius(radius);
}

void MascotViewDialogueGeneric::OnWinterThemeChanged(const MascotViewTheme& theme) {
    _currentTheme = theme;
    Tint(imageDialogueChatUp, ToColor(theme.DialogChatColor));
    Tint(imageDialogueChatDown, ToColor(theme.DialogChatColor));
    // Only the Default type takes its text colour from the theme; the other types keep the fixed
    // colours chosen in SetDialogueType.
    if (_currentDialogueType == DialogueType::Default)
        if (ZtText* label = textDialogue.Get()) label->SetColor(ToColor(theme.DialogDefaultColor));
}

void MascotViewDialogueGeneric::Init() {}

// Without screen metrics the bubble keeps a scale of 1 in x and y.
Engine::Vector3 MascotViewDialogueGeneric::TargetScale() {
    ScreenAspectManager* s = screen();
    if (!s) return {1, 1, 0};
    Engine::Vector2 scale = s->PerferedWorldSpaceCanvasScale();
    return {scale.x, scale.y, 0};
}

// Looks at the whole hierarchy while SetIsActive sets just this object, so the two can differ
// under an inactive parent.
bool MascotViewDialogueGeneric::isActive() const { return gameObject().activeInHierarchy(); }

void MascotViewDialogueGeneric::SetIsActive(bool value) { gameObject().SetActive(value); }

Rx::Observable<Rx::Unit> MascotViewDialogueGeneric::DialogueDidClick() {
    if (ZtButton* button = btnDialogue.Get()) return button->ButtonDidClick();
    // Without a button the stream stays silent and does not complete, so callers can merge it
    // without a special case.
    return Rx::Never<Rx::Unit>();
}

bool MascotViewDialogueGeneric::isInteractable() const {
    ZtButton* button = btnDialogue.Get();
    return button && button->interactable;
}

void MascotViewDialogueGeneric::Update() {
    UiKit::RectTransform* bubble = dialogueRT.Get();
    UiKit::RectTransform* text = textRT.Get();
    if (bubble && text) {
        Engine::Rect r = text->rect();
        // Refitted each frame, so the bubble follows its text when that changes.
        bubble->SetSizeDelta(FittedSize({r.width, r.height}));
    }
    // In other states the position is left alone, so an opening or closing animation is not
    // overwritten.
    if (state == MascotViewDialogueState::Idle) transform().SetLocalPosition(CalculatePosition());
}

// A tween still running would otherwise go on changing a destroyed object.
void MascotViewDialogueGeneric::OnDestroy() { CheckAndKillCurrentAnimaiton(); }

ScreenAspectManager* MascotViewDialogueGeneric::screen() {
    try {
        return _lazyScreenAspectManager.Value();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[MascotViewDialogue] no screen metrics");
        return nullptr;
    }
}

float MascotViewDialogueGeneric::ScreenWidthInPoints() {
    ScreenAspectManager* s = screen();
    float scale = s ? s->ScaleFactor() : 1;
    // Written as a negated test so that NaN is caught along with zero and negative values. At 1170
    // pixels and scale 3 the width is 390 points.
    if (!(scale > 0)) scale = 1;
    return ScreenAspectManager::CurrentScreen().width / scale;
}

// ---- shared by both variants

void MascotViewDialogueSized::Init() {
    // Kept in a member as well as applied, because the SetScale helpers overwrite the transform's
    // own scale.
    _originalScale = TargetScale();
    transform().SetLocalScale(_originalScale);
}

Engine::Vector3 MascotViewDialogueSized::CalculatePosition() {
    ScreenAspectManager* s = screen();
    float ppu = s ? s->UnscaledPixelPerUnit() : 0;
    // Missing or unusable metrics fall back to one pixel per unit. With 100 pixels per unit, a
    // relative y of 50 becomes 0.5.
    if (!(ppu > 0)) ppu = 1;
    return {relativePositionFromRootInDP.x / ppu, relativePositionFromRootInDP.y / ppu,
            transform().localPosition().z};
}

void MascotViewDialogueSized::CheckAndKillCurrentAnimaiton() {
    if (_animationTween.IsActive()) _animationTween.Kill();
}

void MascotViewDialogueSized::SetScaleAll(float value) {
    transform().SetLocalScale({value, value, value});
}

void MascotViewDialogueSized::SetScaleX(float value) {
    // The other axes are read back from the transform, so width and height can be animated at the
    // same time without undoing each other.
    Engine::Vector3 s = transform().localScale();
    transform().SetLocalScale({value, s.y, s.z});
}

void MascotViewDialogueSized::SetScaleY(float value) {
    Engine::Vector3 s = transform().localScale();
    transform().SetLocalScale({s.x, value, s.z});
}

}  // namespace Mirelo::HomeScene

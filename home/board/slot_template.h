// Slot templates: where the balls of one board page stand. A template places
// an optional great ball and a list of normal balls inside a legal area of
// the camera view (centred horizontally, a fraction of the view below its
// top), with sizes measured from the camera's world width. Positions are
// fixed when the template is made, random parts included; a static template
// also draws one of four mirror images of its hand-placed layout.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/container/lazy.h"
#include "platform/engine/math.h"

namespace Mirelo {
class DIContainer;
class ScreenAspectManager;
}  // namespace Mirelo

namespace Mirelo::HomeScene {

class ISlotTemplate {
  public:
    virtual ~ISlotTemplate() = default;
    virtual std::optional<Engine::Vector2> GreatTaskPosition() = 0;
    virtual std::vector<Engine::Vector2> NormalTaskPositions() = 0;
    // For logs.
    virtual std::string TypeName() const = 0;
};

class SlotTemplate : public ISlotTemplate {
  public:
    std::optional<Engine::Vector2> GreatTaskPosition() override { return _greatTaskPosition; }
    std::vector<Engine::Vector2> NormalTaskPositions() override { return _normalTaskPositions; }

    bool isGreatTaskRequired() const { return _isGreatTaskRequired; }

    float FullScreenWidth();
    float FullScreenHeight();
    float EstimatedNormalBallDiameter() { return 0.31f * FullScreenWidth(); }
    float EstimatedNormalBallRadius() { return EstimatedNormalBallDiameter() * 0.5f; }
    float EstimatedGreatTaskBallDiameter() { return 0.4f * FullScreenWidth(); }
    float EstimatedGreatTaskBallRadius() { return EstimatedGreatTaskBallDiameter() * 0.5f; }
    Engine::Rect LegalArea();

  protected:
    // Concrete templates call Shuffle at the end of their own constructor,
    // where the virtual generators reach them.
    SlotTemplate(DIContainer& container, bool isGreatTaskRequired);

    // Caches the generated positions.
    virtual void Shuffle();
    virtual float TopSpaceMultiplier() const = 0;
    virtual float WidthMultiplier() const = 0;
    virtual float HeightMultiplier() const = 0;
    virtual std::optional<Engine::Vector2> GenerateGreatTaskPosition() = 0;
    virtual std::vector<Engine::Vector2> GenerateNormalTaskPositions() = 0;

    std::optional<Engine::Vector2> _greatTaskPosition;
    std::vector<Engine::Vector2> _normalTaskPositions;

  private:
    bool _isGreatTaskRequired;
    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
};

// A hand-placed layout shown in one of four mirror images about the legal
// area's centre. The mirroring is applied whenever the positions are read.
class StaticSlotTemplate : public SlotTemplate {
  public:
    enum class Variant : int {
        NORMAL = 0,
        HORIZONTALLY_FLIPPED = 1,
        VERTICALLY_FLIPPED = 2,
        TOTALLY_FLIPPED = 3,
    };

    std::optional<Engine::Vector2> GreatTaskPosition() override;
    std::vector<Engine::Vector2> NormalTaskPositions() override;

    Variant variant() const { return _variant; }
    // Chooses another mirror image; for tests and debugging.
    void SetVariant(Variant variant) { _variant = variant; }

    // Throws std::invalid_argument "Unknown parameter {0}" for any other value.
    Engine::Vector2 Project(Engine::Vector2 point, Variant variant);

  protected:
    // Draws the variant from the engine's random numbers.
    StaticSlotTemplate(DIContainer& container, bool isGreatTaskRequired);

    // The template's own points; they are mirrored when read.
    std::optional<Engine::Vector2> GenerateGreatTaskPosition() override {
        return TemplateGreatTaskPosition();
    }
    std::vector<Engine::Vector2> GenerateNormalTaskPositions() override {
        return TemplateNormalTaskPositions();
    }
    virtual std::optional<Engine::Vector2> TemplateGreatTaskPosition() = 0;
    virtual std::vector<Engine::Vector2> TemplateNormalTaskPositions() = 0;

  private:
    Variant _variant = Variant::NORMAL;
};

}  // namespace Mirelo::HomeScene

// The concrete slot templates, one per ball count of a page, and the centred
// one of the home tutorial. Each is made with whether its page holds a great
// task (the centred one never reserves a great slot of its own) and fixes its
// positions when made.
#pragma once

#include "home/board/slot_template.h"

namespace Mirelo::HomeScene {

// The tutorial layout: one ball at the centre of the view, whatever the count.
class MonoCenteredSlotTemplate final : public SlotTemplate {
  public:
    explicit MonoCenteredSlotTemplate(DIContainer& container);
    std::string TypeName() const override { return "MonoCenteredSlotTemplate"; }

  protected:
    float TopSpaceMultiplier() const override { return 0.22f; }
    float WidthMultiplier() const override { return 0.64f; }
    float HeightMultiplier() const override { return 0.36f; }
    std::optional<Engine::Vector2> GenerateGreatTaskPosition() override;
    std::vector<Engine::Vector2> GenerateNormalTaskPositions() override;
};

// One ball at a random point, a radius inside the legal area.
class MonoSlotTemplate final : public SlotTemplate {
  public:
    MonoSlotTemplate(DIContainer& container, bool isGreatTaskRequired);
    std::string TypeName() const override { return "MonoSlotTemplate"; }

  protected:
    float TopSpaceMultiplier() const override { return 0.22f; }
    float WidthMultiplier() const override { return 0.64f; }
    float HeightMultiplier() const override { return 0.36f; }
    std::optional<Engine::Vector2> GenerateGreatTaskPosition() override;
    std::vector<Engine::Vector2> GenerateNormalTaskPositions() override;
};

#define MIRELO_STATIC_SLOT_TEMPLATE(Name, ts, wm, hm)                        \
    class Name final : public StaticSlotTemplate {                           \
      public:                                                                \
        Name(DIContainer& container, bool isGreatTaskRequired);              \
        std::string TypeName() const override { return #Name; }              \
                                                                             \
      protected:                                                             \
        float TopSpaceMultiplier() const override { return ts; }             \
        float WidthMultiplier() const override { return wm; }                \
        float HeightMultiplier() const override { return hm; }               \
        std::optional<Engine::Vector2> TemplateGreatTaskPosition() override; \
        std::vector<Engine::Vector2> TemplateNormalTaskPositions() override; \
    }

MIRELO_STATIC_SLOT_TEMPLATE(DualSlotTemplate, 0.20f, 0.70f, 0.39f);
MIRELO_STATIC_SLOT_TEMPLATE(TripleSlotTemplate, 0.20f, 0.75f, 0.42f);
MIRELO_STATIC_SLOT_TEMPLATE(QuadSlotTemplate, 0.18f, 0.74f, 0.47f);
MIRELO_STATIC_SLOT_TEMPLATE(PentaSlotTemplate, 0.14f, 0.82f, 0.52f);
MIRELO_STATIC_SLOT_TEMPLATE(HexaSlotTemplate, 0.13f, 0.77f, 0.55f);

#undef MIRELO_STATIC_SLOT_TEMPLATE

}  // namespace Mirelo::HomeScene

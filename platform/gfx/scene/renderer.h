// Renderer: the base of the components that draw an object (sprite, mesh and
// particle renderers). It holds what every renderer shares: the materials,
// a per-renderer property block that overrides the materials' values for
// this renderer only, and the place in the drawing order (sorting layer by
// name, order in layer). Cameras gather the enabled renderers of live
// objects whose layer they show; see render_collector.h for the order.
//
// Materials are shared objects: setting a value on a renderer's material
// changes it for every renderer that uses it, so per-renderer values belong
// in the property block.
//
// Animation clips reach "material.<name>" (a float) and
// "material.<name>.<x|y|z|w|r|g|b|a>" (one channel of a vector or colour)
// through the property block. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animatable_properties.h"
#include "platform/engine/component.h"
#include "platform/gfx/fwd.h"
#include "platform/gfx/property_sheet.h"
#include "platform/gfx/scene/fwd.h"

namespace Gfx {

class Renderer : public Engine::Component, public Anim::IAnimatableProperties {
  public:
    ~Renderer() override;

    // One per sub-mesh for mesh renderers; sprite and particle renderers use
    // the first. No copies are made: sharedMaterial and material are the same.
    const std::vector<std::shared_ptr<Material>>& materials() const { return _materials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material; null when there is none.
    std::shared_ptr<Material> material() const;
    // Replaces the first material (adds it to an empty list; null empties the list).
    void SetMaterial(std::shared_ptr<Material> material);
    std::shared_ptr<Material> sharedMaterial() const { return material(); }
    void SetSharedMaterial(std::shared_ptr<Material> material) { SetMaterial(std::move(material)); }

    // Copies the renderer's block into `out` (empty when none is set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    // Copies `block` in; an empty block removes the override.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    bool HasPropertyBlock() const { return !_block.isEmpty(); }
    // Null when the block is empty, so renderers without overrides batch.
    const MaterialPropertyBlock* propertyBlock() const {
        return _block.isEmpty() ? nullptr : &_block;
    }

    const std::string& sortingLayerName() const { return _sortingLayerName; }
    // An unknown name logs a warning and puts the renderer on "Default".
    void SetSortingLayerName(std::string_view name);
    // The layer's place in the table (SortingLayer); the value of "Default"
    // when the table no longer holds the name.
    int sortingLayerValue() const;
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Adds this renderer's draws for a camera. Called only while the
    // renderer is enabled on a live object in the camera's culling mask.
    virtual void CollectDraws(RenderCollector& collector) = 0;

    std::optional<float> GetAnimatedFloat(std::string_view property) const override;
    bool SetAnimatedFloat(std::string_view property, float value) override;

  protected:
    Renderer() = default;

  private:
    std::vector<std::shared_ptr<Material>> _materials;
    MaterialPropertyBlock _block;
    std::string _sortingLayerName{"Default"};
    int _sortingOrder = 0;
    mutable uint64_t _layerGeneration = 0;
    mutable int _layerValue = 0;
};

}  // namespace Gfx

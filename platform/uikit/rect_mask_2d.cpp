/*
 * Marks the UI hierarchy as changed when a mask is enabled or disabled.
 */
#include "platform/uikit/rect_mask_2d.h"

#include "platform/uikit/ui_system.h"

namespace UiKit {

void RectMask2D::OnEnable() {
    UiSystem::MarkHierarchyChanged();
}

void RectMask2D::OnDisable() {
    UiSystem::MarkHierarchyChanged();
}

}  // namespace UiKit

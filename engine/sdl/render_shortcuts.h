#pragma once

namespace engine::sdl {

// The work the scene renderer saves without changing the picture, each of which can be turned
// off (to compare pictures, or to find a fault).
struct RenderShortcuts {
    // Closed opaque surfaces drop the triangles that face away.
    bool cullBackFaces = true;
    // Box sides that touch another instance of the same box on its grid are not drawn, nor
    // sides facing away from the camera.
    bool hideCoveredSides = true;
    // Equal corners (position, normal and texture point) share one vertex.
    bool weldCorners = true;
    // Batches and their uploaded instances are kept across frames while the scene holds still.
    bool keepBatches = true;
    // Surfaces whose triangles each have one normal are lit per corner, not per fragment.
    bool lightCorners = true;
    // Kept instances of small surfaces are drawn from copies moved into place on the processor,
    // not instanced.
    bool bakeSmallInstances = true;

    bool operator==(const RenderShortcuts&) const = default;
};

}  // namespace engine::sdl

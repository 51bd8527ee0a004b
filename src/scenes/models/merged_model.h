#pragma once
// A car model that only ever moves as a whole (the ghost, the tandem's other car) drawn as one
// mesh per material instead of one per part: a car of twenty parts costs a software renderer
// twenty draws, each with its own state and vertex set-up on the frame's serial path.

#include <functional>

namespace cs::engine {
class MeshRenderer;
class SceneObject;
}  // namespace cs::engine

namespace cs::scenes::models {

// Every shown part under `root` of one material goes into one mesh, drawn by a new child of
// `root`; the parts' own renderers are switched off and let go of their meshes. Parts `leaveOut`
// picks are switched off and not merged. Call before the model's first frame and before anything
// keeps its renderers. Returns the number of renderers that now draw the model.
int mergeModelParts(engine::SceneObject& root,
                    const std::function<bool(const engine::MeshRenderer&)>& leaveOut = {});

// Further, for a model seen from afar: its plain colours (opaque, untextured, without glow or
// lacquer) drawn by one program go into one mesh whose vertices read their colour from a small
// palette texture, a texel per colour: a far car of eight colours in two draws, lit and unlit.
// Gloss and metal are the plain finish's; the merged parts' renderers let go of their meshes.
// Returns the number of renderers that now draw `root`.
int mergeModelColours(engine::SceneObject& root);

}  // namespace cs::scenes::models

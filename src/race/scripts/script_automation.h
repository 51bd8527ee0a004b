#pragma once
// Automation names of the small scripts a scene carries: "OpenURL.OpenTab" (a text argument)
// and "CFX_InspectorHelp.Unlock", for the first of each kind in the scene.

namespace cs::engine {
class Scene;
}

namespace cs {

void registerSceneScriptOperations(engine::Scene& scene);

}  // namespace cs

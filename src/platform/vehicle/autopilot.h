#pragma once
// Hands the player car to the AI driver and back (the automation mode's "autopilot on|off").

namespace cs::engine {
class Scene;
}

namespace cs::vehicle {

// Returns false when the scene has no player car or no track centre line.
bool setAutopilot(engine::Scene& scene, bool on);
bool autopilotOn(const engine::Scene& scene);

}  // namespace cs::vehicle

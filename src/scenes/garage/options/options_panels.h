#pragma once
// The pieces of the options screens; options_screens.cpp puts them together.

#include <functional>
#include <string>
#include <vector>

#include "scenes/garage/options/options_screens.h"

namespace cs::scenes::garage::options {

// A centred panel with a title and a close button (registered as `prefix` + ".close"), hidden.
engine::SceneObject& titledPanel(const UiBuilder& ui, engine::SceneObject& canvas,
                                 const std::string& name, Vec2 size, const std::string& title,
                                 const std::string& prefix);
engine::SceneObject& sectionLabel(const UiBuilder& ui, engine::SceneObject& parent,
                                  const std::string& name, Vec2 at, const std::string& label);
// Marks one button of a row as chosen (accent face), the others plain; -1 marks none.
void markChoice(const std::vector<engine::SceneObject*>& row, int chosen);

void buildRaceSetupPanel(const UiBuilder& ui, engine::SceneObject& canvas, Menu& menu,
                         engine::MaterialPtr showroomMaterial, bool dev, OptionsScreens& out);
// The BOARD button on the race setup and the leaderboard panel it opens.
void buildLeaderboardPanel(const UiBuilder& ui, engine::SceneObject& setupPanel, Menu& menu);
void buildCasePanel(const UiBuilder& ui, engine::SceneObject& canvas, Menu& menu, bool dev,
                    OptionsScreens& out);
// The options screen and the nickname form it opens. Returns what refreshes the screen's
// choices from the applied settings, for when it opens.
std::function<void()> buildSettingsPanel(const UiBuilder& ui, engine::SceneObject& canvas,
                                         Menu& menu, OptionsScreens& out);

}  // namespace cs::scenes::garage::options

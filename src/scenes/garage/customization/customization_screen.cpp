/*
 * Builds the tuning panel that replaces the garage view and controls which of its pages is open.
 * The page builders return panels with enter and leave callbacks, and this code gives each one a
 * back button and a tab. Both go through ScreenState::show, which leaves the old page, swaps the
 * panels, enters the new page and then moves the camera. The click handlers share ownership of
 * that state, so it outlives the build call. An open index of -1 means that no page is open.
 */
#include "scenes/garage/customization/customization_screen.h"

#include <map>
#include <memory>

#include "camera/camera_rotate_around.h"
#include "camera/garage_cameras.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/smoke_emitter.h"
#include "platform/engine/ui.h"
#include "scenes/garage/customization/look_pages.h"
#include "scenes/garage/customization/part_pages.h"
#include "tuning/garage_customize.h"
#include "tuning/tuning_shop.h"

namespace cs::scenes::garage {
namespace {

using customization::Page;
using customization::PageKit;
using engine::SceneObject;
using namespace anchor;

// Camera presets of the garage orbit: the tuning view frames the whole car beside the pages.
constexpr int kTuningView = int(GaragePreset::Tuning);
constexpr int kStartView = int(GaragePreset::Start);

// Which view frames each page's part.
int pageCamera(const std::string& key) {
  // The keys have to match Page::key exactly. A key that is not listed, such as "paint", is no
  // error and gets the tuning view of the whole car.
  static const std::map<std::string, GaragePreset> views = {
      {"wheels", GaragePreset::FrontWheel}, {"brakes", GaragePreset::FrontWheel},
      {"spoiler", GaragePreset::Rear},      {"bumper", GaragePreset::Rear},
      {"smoke", GaragePreset::Rear},        {"steer", GaragePreset::Interior},
      {"sensor", GaragePreset::Interior},   {"roof", GaragePreset::Roof},
      {"lights", GaragePreset::Front},      {"suspension", GaragePreset::Wheels},
      {"stance", GaragePreset::Wheels},     {"decor", GaragePreset::Decoration}};
  auto it = views.find(key);
  return it == views.end() ? kTuningView : int(it->second);
}

struct ScreenState {
  std::vector<Page> pages;
  int open = -1;
  std::function<void(int)> camera;
  // Leaving the open page first puts the fitted look back; the camera goes to the new page's part.
  void show(int index) {
    // This also runs when the open page's own tab is clicked again, so that page is left and then
    // entered afresh.
    if (open >= 0 && pages[size_t(open)].leave) pages[size_t(open)].leave();
    // With index -1 no panel matches, so they all close.
    for (size_t i = 0; i < pages.size(); ++i) pages[i].panel->setActive(int(i) == index);
    open = index;
    // A page opens with nothing picked yet.
    if (open >= 0) {
      std::vector<engine::Button*> buttons;
      pages[size_t(open)].panel->getComponentsInChildren<engine::Button>(buttons, true);
      for (engine::Button* b : buttons) b->outlined = false;
    }
    // Enter comes after the outlines are cleared because a page may draw its own ring here, as the
    // brakes page does for the finish on show. The other order would wipe that ring.
    if (open >= 0 && pages[size_t(open)].enter) pages[size_t(open)].enter();
    if (camera)
      camera(open >= 0 && pages[size_t(open)].camera >= 0 ? pages[size_t(open)].camera
                                                          : kTuningView);
  }
};

SceneObject& burnoutSmoke(engine::Scene& scene, Menu& m) {
  SceneObject& smoke = scene.create("BurnoutSmoke");
  auto& emitter = smoke.addComponent<engine::SmokeEmitter>();
  emitter.material = m.Burnout_Material;
  emitter.rate = 60;
  smoke.setActive(false);
  return smoke;
}

}  // namespace

SceneObject& buildCustomizationScreen(const UiBuilder& ui, SceneObject& canvas, Menu& m,
                                      const ScreenArt& art, SceneObject& garageView) {
  Customization_GUI& c = m.menuGUI.CustomizationMenu;
  c.HD1 = art.headlightsOn;
  c.HD2 = art.headlightsNone;
  PageKit kit(ui, m);

  SceneObject& root = ui.group("TuningPanel", &canvas, kCenter, {}, {1920, 1080});
  ui.text("TuningTitle", &root, kTop, {0, 140}, {600, 70}, "CUSTOMIZE", 54);

  auto state = std::make_shared<ScreenState>();
  state->pages = customization::buildPartPages(kit, root);
  state->pages.push_back(customization::paintPage(kit, root));
  state->pages.push_back(customization::smokePage(kit, root, burnoutSmoke(ui.scene(), m)));
  state->pages.push_back(customization::stancePage(kit, root));
  state->pages.push_back(customization::enginePage(kit, root));
  auto decor = ui.scene().componentsOfType<Garage_Customize>();
  if (!decor.empty()) {
    state->pages.push_back(customization::decorPage(kit, root, *decor.front()));
    registerGarageCustomizeAutomation(*decor.front(), ui.registry());
  }

  // Every page has its own way back, which leaves it as switching tabs does.
  for (Page& page : state->pages) {
    // A preset chosen by the page's builder is kept; the lookup by key fills in the rest.
    if (page.camera < 0) page.camera = pageCamera(page.key);
    kit.button(*page.panel, "tuning." + page.key + ".back", kBottom, {0, -36}, {280, 72}, "BACK",
               theme::kButton, "leave page " + page.key, [state] { state->show(-1); });
  }

  // Below the "< GARAGE" button, not under it.
  SceneObject& column = ui.panel("Tabs", &root, kTopLeft, {24, 226}, {330, 830});
  SceneObject* lightsTab = nullptr;
  // Tabs are 52 high at a pitch of 58, which leaves a gap of 6. The third one (i = 2) starts at 12
  // + 116 = 128. The handlers keep the index and not a pointer into the vector, so the order of
  // the pages must not change after this loop.
  for (size_t i = 0; i < state->pages.size(); ++i) {
    const Page& page = state->pages[i];
    // The tab repeats the page's own heading, so every page panel needs a "Title" child with a
    // Text component; both are dereferenced unchecked.
    std::string title = page.panel->find("Title")->getComponent<engine::Text>()->text;
    int index = int(i);
    SceneObject& tab = kit.button(column, "tuning.tab." + page.key, kTop,
                                  {0, 12 + 58.0f * float(i)}, {300, 52}, title, theme::kButton,
                                  "show page " + page.key, [state, index] { state->show(index); });
    if (page.key == "lights") lightsTab = &tab;
  }
  c.Hdicon = &ui.rawImage("Hdicon", lightsTab, kRight, {-10, 0}, {40, 40}, art.headlightsOn);

  SceneObject* view = &garageView;
  SceneObject* panel = &root;
  auto camera = [&m](int preset) {
    if (m.Camera) m.Camera->ChangeTarget(preset);
  };
  state->camera = camera;
  UiBuilder::onClick(*m.menuGUI.customizeVehicle, "open customization",
                     [state, view, panel, lightsTab, camera, &m] {
                       camera(kTuningView);
                       view->setActive(false);
                       panel->setActive(true);
                       tuningShopOf(m).HdMenu(lightsTab);
                       // Opening the screen starts on the first page, the wheels. The back button
                       // has already run show(-1) by then, so there is no earlier page to leave.
                       state->show(0);
                     });
  SceneObject& back =
      kit.button(root, "tuning.back", kTopLeft, {24, 140}, {240, 70}, "< GARAGE", theme::kButton,
                 "back to the garage", [state, view, panel, lightsTab, camera, &m] {
                   camera(kStartView);
                   state->show(-1);
                   tuningShopOf(m).HdMenuBack(lightsTab);
                   panel->setActive(false);
                   view->setActive(true);
                 });
  UiBuilder::modal(root, &back, false);
  return root;
}

}  // namespace cs::scenes::garage

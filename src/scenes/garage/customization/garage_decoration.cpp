/*
 * Creates the scene object that carries the decoration component, gives it the menu and the room's
 * two materials, and fills its floor and wall lists with painted textures and prices.
 */
#include "scenes/garage/customization/garage_decoration.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace cs::scenes::garage {

Garage_Customize& addGarageDecoration(engine::Scene& scene, Menu& menu, const GarageRoom& room,
                                      const DecorContent& decor) {
  engine::TextureRegistry& textures = scene.engine().textures();
  engine::SceneObject& holder = scene.create("Garage_Customize");
  Garage_Customize& d = holder.addComponent<Garage_Customize>();
  d.MenuScript = &menu;
  d.FloorMaterial = room.floorMaterial;
  d.WallMaterial = room.wallMaterial;
  // List order is kept, so an index used by the component names the same entry as in the content.
  for (const DecorItem& f : decor.floors) {
    d._Floors.push_back({decorTexture(textures, f.pattern), f.Price, false});
  }
  for (const DecorItem& w : decor.walls) {
    d._Walls.push_back({decorTexture(textures, w.pattern), w.Price, false});
  }
  return d;
}

}  // namespace cs::scenes::garage

/*
 * Reads the driving options from the preference store, with a default for each unset slot, and
 * copies them into a car's settings.
 */
#include "options/driving_options.h"

#include <string>

#include "platform/store/preference_store.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/pref_keys.h"

namespace cs::options {

DrivingOptions storedDrivingOptions(const store::PreferenceStore& store, int controls) {
  auto stored = [&store](int slot, int fallback) {
    const std::string key = keys::settings(slot);
    return store.hasKey(key) ? store.getInt(key) : fallback;
  };
  // A stored choice of controls replaces the argument. This has to precede the counter-steer line,
  // whose default depends on it.
  controls = stored(2, controls);
  DrivingOptions o;
  o.automaticGear = stored(3, 1) != 0;
  // Not chosen yet: on for keys and touch, off for a steering wheel.
  o.counterSteerAssist = stored(4, controls == 2 ? 0 : 1) != 0;
  return o;
}

void applyStoredDrivingOptions(const store::PreferenceStore& store, vehicle::VehicleSettings& v) {
  const DrivingOptions o = storedDrivingOptions(store);
  v.useAutomaticGear = o.automaticGear;
  v.counterSteerAssist = o.counterSteerAssist;
}

}  // namespace cs::options

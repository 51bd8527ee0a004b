/*
 * Reads the car and wheel catalog from JSON into plain structures and checks it for content
 * mistakes. Loading has two levels of strictness: a missing required member or a wrong type
 * rejects the whole document, while odd but readable values get through and are listed by
 * catalogProblems. gameCatalog joins the two: it loads the file once, logs the problems as
 * warnings and hands out the same catalog from then on. The small readers at the top report errors
 * by exception, and parseCatalog turns those into a message.
 */
#include "scenes/content/catalog_content.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/content_dir.h"
#include "platform/core/log.h"

namespace cs::scenes::content {
namespace {

using nlohmann::json;

// A missing or short array gives the fallback, and three numbers give an opaque colour. An entry
// that is not a number throws.
Color colorOf(const json& j, Color fallback) {
  if (!j.is_array() || j.size() < 3) return fallback;
  float a = j.size() > 3 ? j[3].get<float>() : 1.0f;
  return Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), a);
}

// The fallback covers a missing key alone. A key that is present with the wrong type, such as null
// for a number, throws and so rejects the catalog.
template <class T>
T valueOr(const json& j, const char* key, T fallback) {
  auto it = j.find(key);
  return it == j.end() ? fallback : it->template get<T>();
}

// A whole number in 32-bit range; 1e9 is one, 1e12 or 2.5 is an error, not a wrapped value.
int intOf(const json& v, const char* key) {
  // A double holds both limits exactly, so the comparisons below do not round.
  constexpr double kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // The parser stores whole numbers without a minus sign as unsigned, so 3000000000 arrives here
  // and is refused before a cast could wrap it.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() <= uint64_t(kMax)) return int(v.get<uint64_t>());
  } else if (v.is_number_integer()) {
    int64_t x = v.get<int64_t>();
    if (x >= kMin && x <= kMax) return int(x);
  } else if (v.is_number_float()) {
    double d = v.get<double>();
    // The floor test turns away fractions, and the range test comes before the cast because
    // converting a double that does not fit is undefined.
    if (std::isfinite(d) && d == std::floor(d) && d >= kMin && d <= kMax) return int(d);
  } else {
    return v.get<int>();  // the usual type error
  }
  throw std::out_of_range(std::string(key) + " is not a whole number in 32-bit range");
}

// Overload resolution prefers this to the template when the fallback is an int, which is how
// whole-number members get the range check. Calling valueOr<int> would bypass it.
int valueOr(const json& j, const char* key, int fallback) {
  auto it = j.find(key);
  return it == j.end() ? fallback : intOf(*it, key);
}

std::vector<OptionContent> optionsOf(const json& car, const char* family) {
  std::vector<OptionContent> out;
  auto it = car.find(family);
  if (it == car.end()) return out;
  for (const json& o : *it) {
    OptionContent opt;
    opt.name = valueOr<std::string>(o, "name", "");
    opt.Price = valueOr(o, "Price", 0);
    // Without an id the option takes its place in the list: the third one gets 2, as two are
    // stored by then.
    opt.id = valueOr(o, "id", int(out.size()));
    opt.style = valueOr<std::string>(o, "style", "");
    opt.MinusSusp = valueOr(o, "MinusSusp", 0.0f);
    opt.ISbranded = valueOr(o, "ISbranded", false);
    out.push_back(std::move(opt));
  }
  return out;
}

// The name, the price and CarID are required and throw when absent; the other members have
// defaults. Statistics default to 0 so that catalogProblems reports them as missing.
CarContent carOf(const json& j) {
  CarContent c;
  c.name = j.at("name").get<std::string>();
  c.brand = valueOr<std::string>(j, "brand", c.name);
  c.price = intOf(j.at("price"), "price");
  c.CarID = intOf(j.at("CarID"), "CarID");
  c.speed = valueOr(j, "speed", 0.0f);
  c.weight = valueOr(j, "weight", 0.0f);
  c.rpm = valueOr(j, "rpm", 0.0f);
  c.torque = valueOr(j, "torque", 0.0f);
  c.enginetorque = valueOr(j, "enginetorque", 0.0f);
  c.manualthreesold = valueOr(j, "manualthreesold", 0.0f);
  c.MinFlange = valueOr(j, "MinFlange", 0.0f);
  c.MaxFlange = valueOr(j, "MaxFlange", 0.0f);
  c.RPMlevel = valueOr(j, "RPMlevel", 1.0f);
  c.TorqueLevel = valueOr(j, "TorqueLevel", 1.0f);
  c.ManualLevel = valueOr(j, "ManualLevel", 1.0f);
  c.WeightLevel = valueOr(j, "WeightLevel", 1.0f);
  // An absent colour is passed on as JSON null, which is no array, so colorOf returns its
  // fallback.
  c.color = colorOf(valueOr(j, "color", json()), Color::white());
  // Read after color, because the car's own colour is the fallback.
  c.brandColor = colorOf(valueOr(j, "brandColor", json()), c.color);
  c.Spoiler = optionsOf(j, "Spoiler");
  c.SteerWheels = optionsOf(j, "SteerWheels");
  c.Brake_Sets = optionsOf(j, "Brake_Sets");
  c.Susp_Sets = optionsOf(j, "Susp_Sets");
  c._Datchiks = optionsOf(j, "_Datchiks");
  c._HeadLights = optionsOf(j, "_HeadLights");
  c._RearBumpers = optionsOf(j, "_RearBumpers");
  c._Roof = optionsOf(j, "_Roof");
  if (auto it = j.find("Vinils_Sets"); it != j.end()) {
    for (const json& v : *it) {
      c.Vinils_Sets.push_back({valueOr(v, "Price", 0), valueOr<std::string>(v, "pattern", "none")});
    }
  }
  // The values already in Handling serve as fallbacks, so a car may override just one, for example
  // rearGrip, and keep the rest.
  if (auto it = j.find("handling"); it != j.end() && it->is_object()) {
    vehicle::Handling& h = c.handling;
    h.torqueScale = valueOr(*it, "torqueScale", h.torqueScale);
    h.frontGrip = valueOr(*it, "frontGrip", h.frontGrip);
    h.rearGrip = valueOr(*it, "rearGrip", h.rearGrip);
    h.steerLock = valueOr(*it, "steerLock", h.steerLock);
    h.yawInertia = valueOr(*it, "yawInertia", h.yawInertia);
    h.spring = valueOr(*it, "spring", h.spring);
    h.damper = valueOr(*it, "damper", h.damper);
  }
  return c;
}

// The list itself and the name of each set are required, unlike the option lists of a car, which
// may be absent.
std::vector<WheelSetContent> wheelsOf(const json& doc, const char* key) {
  std::vector<WheelSetContent> out;
  for (const json& w : doc.at(key)) {
    WheelSetContent s;
    s.name = w.at("name").get<std::string>();
    s.Price = valueOr(w, "Price", 0);
    s.WheelID = valueOr(w, "WheelID", int(out.size()));
    s.BrakePos = valueOr(w, "BrakePos", 1.0f);
    s.rim = valueOr<std::string>(w, "rim", "spokes");
    s.spokes = valueOr(w, "spokes", 5);
    s.rimColor = colorOf(valueOr(w, "rimColor", json()), Color::white());
    s.dish = valueOr(w, "dish", 0.03f);
    s.grip = valueOr(w, "grip", 1.0f);
    s.response = valueOr(w, "response", 1.0f);
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

bool parseCatalog(std::string_view text, CatalogContent& out, std::string& error) {
  // With exceptions off, a syntax error comes back as a discarded value, which the next test
  // catches.
  json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // nlohmann reports wrong member types by exception; the content is ours, so one message
  // naming the fault is all the caller needs.
  try {
    // Filled in a local and moved to `out` at the end, so a failure halfway leaves the caller's
    // catalog as it was.
    CatalogContent c;
    for (const json& car : doc.at("cars")) c.cars.push_back(carOf(car));
    c.Wheel_Sets = wheelsOf(doc, "Wheel_Sets");
    c.Wheel_Sets1 = wheelsOf(doc, "Wheel_Sets1");
    out = std::move(c);
    return true;
  } catch (const json::exception& e) {
    error = e.what();
    // The range error from intOf is the standard library's std::out_of_range, not a
    // json::exception, so it needs its own handler.
    return false;
  } catch (const std::out_of_range& e) {
    error = e.what();
    return false;
  }
}

bool loadCatalogFile(const std::string& path, CatalogContent& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parseCatalog(buffer.str(), out, error);
}

std::string catalogPath() {
  return content_dir::get() + "/catalog.json";
}

const CatalogContent& gameCatalog() {
  // Runs on the first call, and other threads calling meanwhile wait for it. A failed load is kept
  // as well: the catalog then stays empty until the program ends, so callers must cope with no
  // cars.
  static const CatalogContent catalog = [] {
    CatalogContent c;
    std::string error;
    if (!loadCatalogFile(catalogPath(), c, error)) {
      log::error("Content: the car catalog is unreadable (", error, ")");
      return CatalogContent{};
    }
    for (const std::string& problem : catalogProblems(c)) log::warn("Content: ", problem);
    return c;
  }();
  return catalog;
}

// Collects every fault instead of stopping at the first, and changes nothing. With carModels at
// 10, CarID must be 0 to 9; a negative carModels skips that check.
std::vector<std::string> catalogProblems(const CatalogContent& catalog, int carModels) {
  std::vector<std::string> out;
  auto fault = [&out](const std::string& where, const std::string& what) {
    out.push_back(where + ": " + what);
  };
  if (catalog.cars.size() < 6) fault("catalog", "fewer than 6 cars");

  std::set<std::string> names;
  int lowest = 0, highest = 0;
  int withoutHeadlights = 0;
  for (size_t i = 0; i < catalog.cars.size(); ++i) {
    const CarContent& c = catalog.cars[i];
    std::string where = "car " + std::to_string(i) + " (" + c.name + ")";
    if (c.name.empty()) fault(where, "no name");
    if (!names.insert(c.name).second) fault(where, "name used twice");
    // The first car seeds both limits; starting from 0 would leave lowest at 0 for any real price.
    if (i == 0 || c.price < lowest) lowest = c.price;
    if (i == 0 || c.price > highest) highest = c.price;
    if (c.price < 6000 || c.price > 120000) fault(where, "price outside 6000..120000");
    if (c.speed <= 0 || c.weight <= 0 || c.rpm <= 0 || c.torque <= 0) {
      fault(where, "a statistic is not above 0");
    }
    if (c.enginetorque <= 0 || c.manualthreesold <= 0) fault(where, "no engine start values");
    // Both limits must be above 0 and differ: 0.1 and 0.2 pass, 0.2 and 0.2 do not.
    if (!(c.MinFlange > 0 && c.MinFlange < c.MaxFlange)) fault(where, "flange limits out of order");
    if (carModels >= 0 && (c.CarID < 0 || c.CarID >= carModels)) fault(where, "CarID has no model");

    // Refers to the car's own lists without copying them, which lets one loop apply the same rules
    // to all the families.
    struct Family {
      const char* name;
      const std::vector<OptionContent>& options;
    };
    const Family families[] = {{"Spoiler", c.Spoiler},           {"SteerWheels", c.SteerWheels},
                               {"Brake_Sets", c.Brake_Sets},     {"Susp_Sets", c.Susp_Sets},
                               {"_Datchiks", c._Datchiks},       {"_HeadLights", c._HeadLights},
                               {"_RearBumpers", c._RearBumpers}, {"_Roof", c._Roof}};
    for (const Family& f : families) {
      std::string fw = where + " " + f.name;
      bool headlights = std::string_view(f.name) == "_HeadLights";
      // No headlight options at all is allowed and counted for the check after the loop; a list of
      // one or two is still too short.
      if (headlights && f.options.empty()) {
        ++withoutHeadlights;
        continue;
      }
      if (f.options.size() < 3) fault(fw, "fewer than 3 options");
      if (!f.options.empty() && f.options[0].Price != 0) fault(fw, "option 0 is not free");
      // A new set for each family, so the same id may appear in Spoiler and in _Roof.
      std::set<int> ids;
      for (const OptionContent& o : f.options) {
        if (!ids.insert(o.id).second) fault(fw, "id " + std::to_string(o.id) + " used twice");
        if (o.style.empty()) fault(fw, "an option has no style");
        if (o.name.empty()) fault(fw, "option " + std::to_string(o.id) + " has no name");
      }
    }
    if (c.Vinils_Sets.size() < 3) fault(where + " Vinils_Sets", "fewer than 3 options");
    if (!c.Vinils_Sets.empty() && c.Vinils_Sets[0].Price != 0) {
      fault(where + " Vinils_Sets", "option 0 is not free");
    }
  }
  // The ends must be met exactly. Cars from 8000 to 120000 pass the check per car but fail here.
  if (!catalog.cars.empty() && (lowest != 6000 || highest != 120000)) {
    fault("catalog", "prices do not run from 6000 to 120000");
  }
  if (withoutHeadlights < 1) fault("catalog", "no car without headlight options");

  // Applied to each wheel list by itself, so a WheelID may occur once in both.
  auto wheelFaults = [&](const std::vector<WheelSetContent>& sets, const std::string& what) {
    if (sets.size() < 6) fault(what, "fewer than 6 wheel sets");
    if (!sets.empty() && sets[0].Price != 0) fault(what, "set 0 is not free");
    std::set<int> ids;
    for (const WheelSetContent& s : sets) {
      // Written as a negated "in range" test, so a value that compares false with everything, such
      // as NaN, would also be reported.
      if (!(s.BrakePos > 0)) fault(what + " " + s.name, "BrakePos not above 0");
      if (!(s.grip >= 0.5f && s.grip <= 1.5f)) fault(what + " " + s.name, "grip outside 0.5-1.5");
      if (!(s.response >= 0.5f && s.response <= 2))
        fault(what + " " + s.name, "response outside 0.5-2");
      if (!ids.insert(s.WheelID).second) fault(what + " " + s.name, "WheelID used twice");
    }
  };
  wheelFaults(catalog.Wheel_Sets, "Wheel_Sets");
  wheelFaults(catalog.Wheel_Sets1, "Wheel_Sets1");
  return out;
}

}  // namespace cs::scenes::content

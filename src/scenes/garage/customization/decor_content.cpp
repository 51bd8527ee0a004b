/*
 * Reads the garage's floors and walls from JSON and paints each pattern name as a small texture
 * computed in code. The lists are loaded on the first request and kept for the rest of the run. A
 * file that cannot be opened or parsed is replaced by a built-in pair, so callers can count on one
 * floor and one wall at least. Painting takes just a pattern name, which keeps the parser free of
 * the texture registry.
 */
#include "scenes/garage/customization/decor_content.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/content_dir.h"
#include "platform/core/log.h"
#include "scenes/models/car_textures.h"

namespace cs::scenes::garage {
namespace {

using nlohmann::json;

// A missing "name" becomes an empty string, but "Price" and "pattern" are required: at() throws a
// json exception when one is absent, and parseDecor turns it into its error text.
std::vector<DecorItem> itemsOf(const json& doc, const char* list) {
  std::vector<DecorItem> items;
  for (const json& j : doc.at(list)) {
    items.push_back({j.value("name", std::string()), j.at("Price").get<int>(),
                     j.at("pattern").get<std::string>()});
  }
  return items;
}

// Both patterns must be ones decorTexture knows, since this pair is the fallback when the content
// fails.
DecorContent stockDecor() {
  return {{{"Workshop Tiles", 0, "tiles"}}, {{"Steel Panels", 0, "panels"}}};
}

// Built on floor, so negative input also lands in 0 to 1: frac(-0.25) is 0.75. The diamond plate
// needs that, because u - v goes below zero.
float frac(float v) {
  return v - std::floor(v);
}

}  // namespace

bool parseDecor(std::string_view text, DecorContent& out, std::string& error) {
  // With exceptions off, broken text comes back as a discarded value, which the next test rejects.
  json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  try {
    // Built in a local first, so a failure in either list leaves `out` untouched.
    DecorContent d{itemsOf(doc, "floors"), itemsOf(doc, "walls")};
    if (d.floors.empty() || d.walls.empty()) {
      error = "a garage needs at least one floor and one wall";
      return false;
    }
    // The stock floor and wall are what a fresh garage shows; nobody pays for them.
    d.floors[0].Price = 0;
    d.walls[0].Price = 0;
    out = std::move(d);
    return true;
  } catch (const json::exception& e) {
    error = e.what();
    return false;
  }
}

const DecorContent& gameDecor() {
  // The static's initialiser runs once, on the first call, and the returned reference stays valid
  // until the program ends.
  static const DecorContent decor = [] {
    std::string path = content_dir::get() + "/garage_decor.json";
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    DecorContent d;
    std::string error;
    // Reading through rdbuf() leaves the state of `in` alone, so it still tells whether the file
    // opened. If it did not, parsing is skipped and the log names the path instead of the empty
    // error.
    if (!in || !parseDecor(buffer.str(), d, error)) {
      log::error("Content: the garage decoration is unreadable (",
                 in ? error : "cannot open " + path, "); only the stock floor and wall");
      return stockDecor();
    }
    return d;
  }();
  return decor;
}

engine::TextureHandle decorTexture(engine::TextureRegistry& textures, const std::string& pattern) {
  std::function<Color(float, float)> shade;
  if (pattern == "tiles") {
    shade = [](float u, float v) {
      // Four tiles per unit, the first 4% of each being grout: u = 0.255 gives 1.02, whose
      // fraction 0.02 is grout.
      bool grout = frac(u * 4) < 0.04f || frac(v * 4) < 0.04f;
      bool dark = (int(u * 4) + int(v * 4)) % 2 == 0;
      if (grout) return Color{0.12f, 0.12f, 0.13f, 1};
      return dark ? Color{0.32f, 0.33f, 0.35f, 1} : Color{0.42f, 0.43f, 0.45f, 1};
    };
  } else if (pattern == "diamond_plate") {
    shade = [](float u, float v) {
      // Distances from the centre lines of the two diagonal directions; the cell's parity picks
      // one, so neighbouring cells have ridges running opposite ways.
      float a = std::fabs(frac(u * 8 + v * 8) - 0.5f), b = std::fabs(frac(u * 8 - v * 8) - 0.5f);
      bool ridge = (int(u * 8) + int(v * 8)) % 2 == 0 ? a < 0.08f : b < 0.08f;
      return ridge ? Color{0.78f, 0.8f, 0.82f, 1} : Color{0.55f, 0.57f, 0.6f, 1};
    };
  } else if (pattern == "checker") {
    shade = [](float u, float v) {
      return (int(u * 8) + int(v * 8)) % 2 == 0 ? Color{0.92f, 0.92f, 0.9f, 1}
                                                : Color{0.07f, 0.07f, 0.08f, 1};
    };
  } else if (pattern == "concrete") {
    shade = [](float u, float v) {
      // n stays within 0.25 to 0.75, so the grey below stays between 0.4875 and 0.5625.
      float n = 0.5f + 0.25f * std::sin(u * 37 + std::sin(v * 23) * 3) *
                           std::cos(v * 41 + std::sin(u * 19) * 2);
      float g = 0.45f + 0.15f * n;
      return Color{g, g, g * 1.02f, 1};
    };
  } else if (pattern == "hex") {
    shade = [](float u, float v) {
      float x = u * 10, y = v * 10 * 1.1547f;
      float row = std::floor(y);
      // Odd rows shift by half a cell. Both coordinates are measured from the cell's centre, so an
      // edge is drawn beyond 0.42 on either side.
      float cx = frac(x + (int(row) % 2 ? 0.5f : 0)) - 0.5f, cy = frac(y) - 0.5f;
      bool edge = std::fabs(cx) > 0.42f || std::fabs(cy) > 0.42f;
      return edge ? Color{0.05f, 0.05f, 0.06f, 1} : Color{0.2f, 0.22f, 0.25f, 1};
    };
  } else if (pattern == "panels") {
    shade = [](float u, float v) {
      bool seam = frac(u * 2) < 0.02f;
      bool stripe = v > 0.72f && v < 0.78f;
      // Tested before the seam, so the seams do not cut through the stripe.
      if (stripe) return Color{1.0f, 0.52f, 0.08f, 1};
      if (seam) return Color{0.2f, 0.21f, 0.23f, 1};
      return v > 0.78f ? Color{0.22f, 0.23f, 0.25f, 1} : Color{0.55f, 0.56f, 0.58f, 1};
    };
  } else if (pattern == "brick") {
    shade = [](float u, float v) {
      float row = std::floor(v * 8);
      float x = frac(u * 4 + (int(row) % 2 ? 0.5f : 0));
      bool mortar = frac(v * 8) < 0.08f || x < 0.03f;
      return mortar ? Color{0.75f, 0.72f, 0.66f, 1} : Color{0.55f, 0.22f, 0.15f, 1};
    };
  } else if (pattern == "stripes") {
    shade = [](float, float v) {
      if (v > 0.55f && v < 0.62f) return Color{0.85f, 0.1f, 0.08f, 1};
      if (v > 0.64f && v < 0.68f) return Color{1, 1, 1, 1};
      return Color{0.18f, 0.19f, 0.22f, 1};
    };
  } else if (pattern == "carbon") {
    shade = [](float u, float v) {
      bool weave = (int(u * 16) + int(v * 16)) % 2 == 0;
      // The shading runs along u in one cell and along v in the next, brightest in the middle: g
      // climbs from 0.08 to 0.18 and falls back.
      float t = weave ? frac(u * 16) : frac(v * 16);
      float g = 0.08f + 0.1f * std::sin(t * 3.14159f);
      return Color{g, g, g * 1.1f, 1};
    };
  } else if (pattern == "grid") {
    shade = [](float u, float v) {
      bool line = frac(u * 6) < 0.03f || frac(v * 6) < 0.03f;
      return line ? Color{0.1f, 0.9f, 1.0f, 1} : Color{0.04f, 0.04f, 0.08f, 1};
    };
  } else {
    log::warn("Content: unknown garage pattern \"", pattern, "\"; plain grey");
    shade = [](float, float) { return Color{0.5f, 0.5f, 0.5f, 1}; };
  }
  return models::paintTexture(textures, 128, 128, "Garage." + pattern, shade);
}

}  // namespace cs::scenes::garage

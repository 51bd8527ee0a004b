/*
 * Turns the laid-out widgets into ImGui shapes by walking the layout in drawing order and adding
 * what each object's components call for, from its panel up to its text. The helpers draw into the
 * list held by a shared context, so a widget moves between the background and foreground lists by
 * switching one pointer. The vertices a widget adds are hashed and compared with its last ones,
 * which decides its list in the next frame. If a widget taken for steady changes after all, both
 * lists are emptied and everything is drawn again in one.
 */
#include "frontend/ui_drawer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/gpu_cache.h"
#include "frontend/text_fit.h"
#include "frontend/ui_interaction.h"
#include "frontend/ui_theme.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"

namespace cs::frontend {

namespace {

// Clamps and rounds each channel, so 0.5 becomes 128 and a value over 1 stays at 255. The alpha
// scale is applied before the clamp.
ImU32 col(Color c, float alphaScale = 1) {
  auto b = [](float v) { return static_cast<int>(std::lround(clamp01(v) * 255)); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alphaScale));
}

Color shade(Color c, float k) {
  return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a};
}

Color mixColor(Color a, Color b, float k) {
  return lerp(a, b, k);
}

// What the helpers share during one draw. The list pointer is switched between widgets, so a
// helper must go through it and not keep a list of its own.
struct Ctx {
  ImDrawList* dl;
  float scale;
  float winW, winH;
};

// Both sides must reach nine tenths of the window: at 1920 by 1080 that is 1728 by 972. A bar that
// is wide but low keeps its rounded corners.
bool fullScreen(const Ctx& c, const engine::Rect& r) {
  return r.width >= c.winW * 0.9f && r.height >= c.winH * 0.9f;
}

// A rounded surface with a drop shadow and a light top edge.
void surface(const Ctx& c, const engine::Rect& r, Color color, float radius, bool raised) {
  if (color.a <= 0) return;
  const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
  // Corners can't be rounder than half the shorter side: a 100 by 20 strip asked for radius 24
  // gets 10 and ends in half circles.
  radius = std::min(radius, std::min(r.width, r.height) * 0.5f);
  if (raised) {
    const float off = 3 * c.scale + 1;
    // The shadow goes in first so that the surface covers all but its lower rim. Its alpha follows
    // the surface's, so a fading button doesn't leave a full shadow behind.
    c.dl->AddRectFilled(ImVec2(a.x, a.y + off), ImVec2(b.x, b.y + off),
                        IM_COL32(0, 0, 0, static_cast<int>(90 * color.a)), radius + 1);
  }
  c.dl->AddRectFilled(a, b, col(color), radius);
  // The sheen is for buttons and small cards; on big panels it would only cost fill time.
  const bool small = r.width * r.height < c.winW * c.winH * 0.12f;
  if (radius > 0 && r.height > 8 && small) {
    c.dl->AddRectFilled(a, ImVec2(b.x, a.y + r.height * 0.48f),
                        IM_COL32(255, 255, 255, static_cast<int>(22 * color.a)), radius,
                        ImDrawFlags_RoundCornersTop);
    c.dl->AddRect(a, b, IM_COL32(255, 255, 255, static_cast<int>(40 * color.a)), radius, 0,
                  std::max(1.0f, c.scale * 1.5f));
  }
}

void texturedRect(const Ctx& c, const engine::Rect& r, unsigned tex, ImVec2 uv0, ImVec2 uv1,
                  Color color, float radius) {
  const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
  // The texture is a number, not an address: it is widened to pointer size to pass through ImGui's
  // id type and must not be dereferenced.
  const auto id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex));
  if (radius > 0)
    c.dl->AddImageRounded(id, a, b, uv0, uv1, col(color), radius);
  else
    c.dl->AddImage(id, a, b, uv0, uv1, col(color));
}

// The lines of `text` wrapped to `width` pixels.
std::vector<std::string_view> wrapLines(ImFont* font, float size, std::string_view text,
                                        float width) {
  // The lines are views into the caller's text, so that text has to outlive them.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    const char* s = text.data() + start;
    const char* e = text.data() + nl;
    if (s == e) lines.emplace_back();
    while (s < e) {
      const char* brk = font->CalcWordWrapPositionA(size / font->FontSize, s, e, width);
      // A break reported at the start of the rest would leave the loop where it is for ever, so at
      // least one byte is taken.
      if (brk == s) brk = s + 1;
      std::string_view line(s, static_cast<size_t>(brk - s));
      while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
      lines.push_back(line);
      s = brk;
      while (s < e && *s == ' ') ++s;
    }
    start = nl + 1;
  }
  return lines;
}

// Works in pixels from here on: the font size comes in unscaled and is multiplied by the scale,
// with 6 pixels as the floor. The text is fitted first and wrapped afterwards, since the wrapping
// depends on the final size.
void drawText(const Ctx& c, UiTheme& theme, const engine::Rect& r, const std::string& text,
              Color color, float fontSize, engine::TextAlign align, bool bold) {
  if (text.empty() || color.a <= 0) return;
  float px = std::max(fontSize * c.scale, 6.0f);
  ImFont* font = theme.font(px, bold);
  // A word is never broken over two lines: text with one too wide for its box is drawn smaller.
  const float fitted = fittedTextSize(px, text, r.width, [font](std::string_view word, float size) {
    return font->CalcTextSizeA(size, 1e9f, 0, word.data(), word.data() + word.size()).x;
  });
  // The font was picked for the larger size, so it is asked for again to match the smaller one
  // before wrapping and drawing.
  if (fitted < px) {
    px = fitted;
    font = theme.font(px, bold);
  }
  // The wrap width is kept at one text height or more, so a box with almost no width still gives
  // lines to draw.
  const auto lines = wrapLines(font, px, text, std::max(r.width, px));
  const float lineH = px * 1.15f;
  const float total = lineH * static_cast<float>(lines.size());
  // The alignment counts through three rows of three, so the remainder is the column and the
  // quotient the row: 5 gives column 2 and row 1, right and vertically centred. Reordering the
  // enum would break this.
  const int a = static_cast<int>(align);
  const int h = a % 3, v = a / 3;  // 0 left/upper, 1 centre, 2 right/lower
  // Three lines of 20 pixel text take 69 pixels, so in a box 100 high the centred block starts
  // 15.5 below the top. A block taller than its box sticks out equally above and below.
  float y = r.y + (v == 0 ? 0 : v == 1 ? (r.height - total) * 0.5f : r.height - total);
  const float shadow = std::max(1.0f, px * 0.06f);
  const ImU32 shadowCol = IM_COL32(0, 0, 0, static_cast<int>(150 * color.a));
  for (std::string_view line : lines) {
    // Each line is measured by itself because centred and right-aligned lines start at different
    // places.
    const ImVec2 size = font->CalcTextSizeA(px, 1e9f, 0, line.data(), line.data() + line.size());
    float x = r.x + (h == 0 ? 0 : h == 1 ? (r.width - size.x) * 0.5f : r.width - size.x);
    const float ty = y + (lineH - px) * 0.5f;
    c.dl->AddText(font, px, ImVec2(x + shadow, ty + shadow), shadowCol, line.data(),
                  line.data() + line.size());
    c.dl->AddText(font, px, ImVec2(x, ty), col(color), line.data(), line.data() + line.size());
    y += lineH;
  }
}

void drawImage(const Ctx& c, GpuCache& cache, const engine::Rect& r, const engine::Image& img,
               Color color, float radius, bool raised) {
  engine::Rect shown = r;
  ImVec2 uv0(0, 0), uv1(1, 1);
  // A partial fill cuts the rectangle and the texture range by the same share, so the picture is
  // uncovered rather than squeezed. At 0.25 a 200 pixel wide bar shows 50 pixels and the left
  // quarter of its texture.
  const float k = clamp01(img.fillAmount);
  if (img.fill == engine::FillMode::Horizontal) {
    shown.width *= k;
    uv1.x = k;
  } else if (img.fill == engine::FillMode::Vertical) {
    // A vertical fill grows from the bottom: the top edge moves down by the part left out, and the
    // texture range starts lower to match.
    shown.y += shown.height * (1 - k);
    shown.height *= k;
    uv0.y = 1 - k;
  } else if (img.fill == engine::FillMode::Radial) {
    if (k <= 0) return;
    const ImVec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const float rad = std::min(r.width, r.height) * 0.5f;
    // Starts at twelve o'clock and runs clockwise, as y points down on the screen; a quarter fill
    // ends at three o'clock. This branch returns before the texture is looked up, so a radial fill
    // is drawn in the plain colour.
    const float start = -kPi * 0.5f;
    c.dl->PathLineTo(centre);
    c.dl->PathArcTo(centre, rad, start, start + 2 * kPi * k, 48);
    c.dl->PathFillConvex(col(color));
    return;
  }
  if (shown.width <= 0 || shown.height <= 0) return;
  const GpuTexture* t = img.texture.valid() ? cache.texture(img.texture) : nullptr;
  if (t) {
    // The picture is fitted inside the rectangle and centred. A 200 by 100 texture in a full 100
    // by 100 box is drawn 50 high, 25 below the top; one taller than the box's shape is narrowed
    // instead.
    if (img.preserveAspect && t->width > 0 && t->height > 0) {
      const float ta = static_cast<float>(t->width) / static_cast<float>(t->height);
      const float ra = shown.width / std::max(shown.height, 1.0f);
      if (ta > ra) {
        const float h = shown.width / ta;
        shown.y += (shown.height - h) * 0.5f;
        shown.height = h;
      } else {
        const float w = shown.height * ta;
        shown.x += (shown.width - w) * 0.5f;
        shown.width = w;
      }
    }
    if (t->framebuffer) std::swap(uv0.y, uv1.y);
    texturedRect(c, shown, t->texture, uv0, uv1, color, radius);
  } else {
    surface(c, shown, color, radius, raised);
  }
}

// The state tint of a pressable surface.
Color stateColor(Color base, bool usable, bool hovered, bool pressed) {
  // The order ranks the states: a disabled control shows neither press nor hover. Its colour is
  // drawn towards grey, so white becomes 0.75 and black 0.2, at 60 percent of its alpha.
  if (!usable)
    return {base.r * 0.55f + 0.2f, base.g * 0.55f + 0.2f, base.b * 0.55f + 0.2f, base.a * 0.6f};
  if (pressed) return shade(base, 0.75f);
  if (hovered) return mixColor(base, Color{1, 1, 1, base.a}, 0.14f);
  return base;
}

}  // namespace

// A new widget starts in the front list, and after thirty repeats of the same vertices it is
// offered to the back one. A change sets its count to zero, which returns it to the front in the
// next frame. A widget may be drawn twice in one frame, so drawing a node must not alter the
// widget's state.
void UiDrawer::draw(const UiLayout& layout, const UiInteraction& ui) {
  ImDrawList* back = ImGui::GetBackgroundDrawList();
  ImDrawList* front = ImGui::GetForegroundDrawList();
  Ctx c{back, layout.mapping().scale, ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y};
  const float radius = theme::kRadius * c.scale;

  auto drawNode = [&](const UiNode& n) {
    engine::SceneObject& o = *n.object;
    const engine::Rect& r = n.rect;
    const bool hovered = ui.hovered() == &o;
    // Looks pressed only while the pointer is still over it, which matches the interaction: a
    // release elsewhere doesn't count as a click.
    const bool pressed = ui.pressed() == &o && hovered;
    const bool big = fullScreen(c, r);
    const float rr = big ? 0 : radius;

    // What is behind an open panel sinks into the dark.
    if (const auto* m = o.getComponent<engine::Modal>(); m && m->dim && m->isActiveAndEnabled())
      c.dl->AddRectFilled(ImVec2(0, 0), ImVec2(c.winW, c.winH), IM_COL32(0, 0, 0, 150));

    auto* button = o.getComponent<engine::Button>();
    const bool usableButton = button && button->interactable;
    // The cast gives null for a missing button too, so this is false without a separate check. A
    // click area gets no face or state tint, just the ring while hovered.
    const bool isArea = dynamic_cast<engine::ClickArea*>(button) != nullptr;

    if (auto* p = o.getComponent<engine::RectPanel>(); p && p->visible()) {
      // A panel's own radius is in unscaled units and holds even at full screen; without one it
      // takes the common radius, which is already in pixels.
      const float pr = p->cornerRadius > 0 ? p->cornerRadius * c.scale : rr;
      surface(c, r, p->color, pr, false);
    }
    if (auto* img = o.getComponent<engine::Image>(); img && img->visible()) {
      Color tint = img->color;
      if (button && button->visible() && !isArea) {
        tint = stateColor(Color{tint.r * button->color.r, tint.g * button->color.g,
                                tint.b * button->color.b, tint.a * button->color.a},
                          usableButton, hovered, pressed);
      }
      drawImage(c, cache_, r, *img, tint, img->texture.valid() ? rr * 0.6f : rr,
                button != nullptr && !isArea);
    } else if (button && button->visible() && !isArea) {
      // A button without its own image gets the game's face.
      Color face = stateColor(Color{0.16f, 0.17f, 0.2f, 0.92f}, usableButton, hovered, pressed);
      surface(c, r, face, rr, true);
      c.dl->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                    hovered ? theme::kAccent : theme::kBorder, rr, 0, std::max(1.0f, 2 * c.scale));
    }
    if (button && button->visible() && button->outlined) {
      // The picked swatch: a dark gap, then a bright ring around it.
      const float g = std::max(2.0f, 4 * c.scale), w = std::max(2.0f, 4 * c.scale);
      c.dl->AddRect(ImVec2(r.x - g, r.y - g), ImVec2(r.x + r.width + g, r.y + r.height + g),
                    IM_COL32(0, 0, 0, 220), rr, 0, w);
      c.dl->AddRect(ImVec2(r.x - g - w, r.y - g - w),
                    ImVec2(r.x + r.width + g + w, r.y + r.height + g + w), theme::kAccent, rr + g,
                    0, w);
    } else if (isArea && button->visible() && hovered) {
      c.dl->AddRect(ImVec2(r.x - 2, r.y - 2), ImVec2(r.x + r.width + 2, r.y + r.height + 2),
                    IM_COL32(255, 255, 255, 200), rr, 0, std::max(1.5f, 3 * c.scale));
    }
    if (auto* raw = o.getComponent<engine::RawImage>(); raw && raw->visible()) {
      if (const GpuTexture* t = cache_.texture(raw->texture)) {
        const engine::Rect& u = raw->uvRect;
        if (raw->uvRotation != 0) {
          // The sampled rectangle's corners turned about its centre; a render target's rows
          // run bottom up.
          const float a = raw->uvRotation * kPi / 180.0f;
          const float ca = std::cos(a), sa = std::sin(a);
          const float cx = u.x + u.width * 0.5f, cy = u.y + u.height * 0.5f;
          // Takes a corner as signs from the centre, turns it and gives its texture position. With
          // the whole texture and a turn of 90 degrees, the top left corner samples (1, 0), the
          // texture's top right. The calls below must go round in the same order as the screen
          // corners.
          auto corner = [&](float sx, float sy) {
            const float ox = sx * u.width * 0.5f, oy = sy * u.height * 0.5f;
            const float x = cx + ox * ca - oy * sa, y = cy + ox * sa + oy * ca;
            return ImVec2(x, t->framebuffer ? 1 - y : y);
          };
          c.dl->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t->texture)),
                             ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y),
                             ImVec2(r.x + r.width, r.y + r.height), ImVec2(r.x, r.y + r.height),
                             corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1),
                             col(raw->color));
        } else {
          ImVec2 uv0(u.x, u.y);
          ImVec2 uv1(u.x + u.width, u.y + u.height);
          if (t->framebuffer) {
            // A slice from 0.25 to 0.75 becomes 0.75 to 0.25: mirrored about the middle and read
            // backwards, so it stands upright.
            uv0.y = 1 - u.y;
            uv1.y = 1 - (u.y + u.height);
          }
          texturedRect(c, r, t->texture, uv0, uv1, raw->color, 0);
        }
      } else {
        surface(c, r, raw->color, 0, false);
      }
    }
    if (auto* s = o.getComponent<engine::Slider>(); s && s->visible()) {
      const float h = r.height;
      // The knob's centre stays half the height away from both ends. With a rectangle 300 by 40 it
      // travels 260 pixels, and at half value sits 150 from the left. UiInteraction::dragSlider
      // reverses this sum, so the two must change together or the knob will not sit under the
      // pointer.
      const float knob = h * 0.5f;
      const float trackH = std::max(h * 0.28f, 3.0f);
      const float ty = r.y + (h - trackH) * 0.5f;
      const float k = s->normalizedValue();
      const float kx = r.x + knob + (r.width - 2 * knob) * k;
      const bool live = s->interactable;
      c.dl->AddRectFilled(ImVec2(r.x + knob * 0.5f, ty),
                          ImVec2(r.x + r.width - knob * 0.5f, ty + trackH), theme::kTrack,
                          trackH * 0.5f);
      c.dl->AddRectFilled(ImVec2(r.x + knob * 0.5f, ty), ImVec2(kx, ty + trackH),
                          live ? theme::kAccent : 0xFF707070u, trackH * 0.5f);
      c.dl->AddCircleFilled(ImVec2(kx, r.y + h * 0.5f + 2 * c.scale), knob * 0.8f, theme::kShadow,
                            24);
      // Stays bright while held even if the pointer has left the rectangle, because a drag goes on
      // out there.
      c.dl->AddCircleFilled(ImVec2(kx, r.y + h * 0.5f), knob * 0.78f,
                            hovered || ui.pressed() == &o ? 0xFFFFFFFFu : 0xFFE8E8E8u, 24);
      c.dl->AddCircle(ImVec2(kx, r.y + h * 0.5f), knob * 0.78f, live ? theme::kAccent : 0xFF707070u,
                      24, std::max(1.5f, 3 * c.scale));
    }
    if (auto* t = o.getComponent<engine::Toggle>(); t && t->visible()) {
      // A switch: a pill on the left of the rectangle, the knob on the side of its state.
      const float h = std::min(r.height, r.width * 0.5f);
      // With the height limited to half the width, the pill takes at most 95 percent of the width:
      // a 100 by 60 rectangle gives one 95 by 50.
      const float w = h * 1.9f;
      const ImVec2 a(r.x, r.y + (r.height - h) * 0.5f), b(r.x + w, a.y + h);
      const bool on = t->isOn();
      c.dl->AddRectFilled(a, b, on ? theme::kAccent : theme::kTrack, h * 0.5f);
      c.dl->AddRect(a, b, hovered ? 0xC0FFFFFFu : theme::kBorder, h * 0.5f, 0,
                    std::max(1.0f, 2 * c.scale));
      const float kr = h * 0.38f;
      const float kx = on ? b.x - h * 0.5f : a.x + h * 0.5f;
      c.dl->AddCircleFilled(ImVec2(kx, a.y + h * 0.5f), kr,
                            t->interactable ? 0xFFFFFFFFu : 0xFF9A9A9Au, 24);
    }
    if (auto* f = o.getComponent<engine::InputField>(); f && f->visible()) {
      const bool focused = ui.focused() == f;
      const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
      c.dl->AddRectFilled(a, b, theme::kFieldBack, rr * 0.7f);
      c.dl->AddRect(a, b,
                    focused   ? theme::kAccent
                    : hovered ? 0x90FFFFFFu
                              : theme::kBorder,
                    rr * 0.7f, 0, std::max(1.0f, (focused ? 3.0f : 2.0f) * c.scale));
      // While focused the text comes from the interaction's edit buffer, otherwise from the field
      // itself.
      std::string shown = focused ? ui.editText() : f->text();
      if (f->password) shown.assign(shown.size(), '*');
      // Divided by the scale because drawText multiplies by it again: a field 60 pixels high at
      // scale 1.5 gives 20 here and 30 pixels on screen.
      const float fontSize = std::min(r.height * 0.5f / c.scale, 40.0f);
      const float pad = 16 * c.scale;
      engine::Rect inner{r.x + pad, r.y, r.width - 2 * pad, r.height};
      if (shown.empty() && !focused) {
        drawText(c, theme_, inner, f->placeholder, Color{0.55f, 0.55f, 0.58f, 1}, fontSize,
                 engine::TextAlign::MiddleLeft, false);
      } else {
        drawText(c, theme_, inner, shown, Color::white(), fontSize, engine::TextAlign::MiddleLeft,
                 false);
      }
      if (focused && ui.caretVisible()) {
        const float px = fontSize * c.scale;
        ImFont* font = theme_.font(px, false);
        const float w = font->CalcTextSizeA(px, 1e9f, 0, shown.c_str()).x;
        // A single word too wide for the field is shrunk by drawText to fill it, while the width
        // here is measured unshrunk. The limit keeps the caret at the inner edge, where the shrunk
        // word ends.
        const float x = inner.x + std::min(w + 2, inner.width);
        c.dl->AddLine(ImVec2(x, r.y + r.height * 0.22f), ImVec2(x, r.y + r.height * 0.78f),
                      theme::kAccent, std::max(1.5f, 2.5f * c.scale));
      }
    }
    if (auto* text = o.getComponent<engine::Text>(); text && text->visible()) {
      Color tc = text->color;
      // Labels of a button that cannot be used fade with it.
      if (auto* pb = o.parent() ? o.parent()->getComponent<engine::Button>() : nullptr;
          pb && !pb->interactable)
        tc.a *= 0.55f;
      drawText(c, theme_, r, text->text, tc, text->fontSize, text->alignment, text->bold);
    }
  };

  // Widgets that looked the same for the last frames go to the back list, which the frontend
  // keeps as a picture; the rest (a running clock, a speedometer) to the front list, drawn over
  // it every frame. A steady widget goes to the back only if nothing in the front list was drawn
  // under it, so the front list over the back one keeps the drawing order.
  ++frame_;
  std::vector<ImVec4> inFront;  // this frame's boxes of the front list's widgets
  // Boxes that merely share an edge don't overlap, so neighbours in a row don't hold each other in
  // the front list.
  auto overlaps = [&](const ImVec4& b) {
    for (const ImVec4& o : inFront)
      if (b.x < o.z && o.x < b.z && b.y < o.w && o.y < b.w) return true;
    return false;
  };
  bool orderKept = true;
  for (const UiNode& n : layout.nodes()) {
    Look& look = looks_[n.object];
    // This frame's box isn't known before drawing, so last frame's is tested. That is sound as
    // long as the widget draws the same again; if it doesn't, the check after drawing catches it.
    // A dimming panel's box spans the window, so it stays in front while something on screen
    // before it does.
    const bool steady = look.sameFrames >= kSteadyFrames && !overlaps(look.box);
    c.dl = steady ? back : front;
    // The list's sizes before drawing mark where this widget's own vertices and indices begin.
    const int v0 = c.dl->VtxBuffer.Size, i0 = c.dl->IdxBuffer.Size;
    drawNode(n);
    // What the widget drew: its vertices' hash and box.
    uint64_t hash = 1469598103934665603ull ^ uint64_t(c.dl->IdxBuffer.Size - i0);
    // Starts inside out so that the first vertex sets all four sides. A widget that draws nothing
    // keeps it that way, overlaps nothing and is not added to the front boxes.
    ImVec4 box(1e30f, 1e30f, -1e30f, -1e30f);
    for (int i = v0; i < c.dl->VtxBuffer.Size; ++i) {
      const ImDrawVert& v = c.dl->VtxBuffer[i];
      const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
      // Position, texture coordinates and colour all go into the hash, so a moved, recoloured or
      // retyped widget counts as changed.
      for (size_t k = 0; k < sizeof v; ++k) hash = (hash ^ bytes[k]) * 1099511628211ull;
      box = ImVec4(std::min(box.x, v.pos.x), std::min(box.y, v.pos.y), std::max(box.z, v.pos.x),
                   std::max(box.w, v.pos.y));
    }
    const bool same = hash == look.hash;
    look.sameFrames = same ? look.sameFrames + 1 : 0;
    look.hash = hash;
    look.box = box;
    look.frame = frame_;
    // A steady widget that changed after all may now reach over one in the front drawn before it.
    if (steady && !same) orderKept = false;
    if (!steady && box.x <= box.z) inFront.push_back(box);  // changing, or kept under one
  }
  if (!orderKept) {
    // This frame all in drawing order, in the front list.
    for (ImDrawList* l : {back, front}) {
      // The reset drops everything put in these lists this frame, along with their texture and
      // clip stacks, so both are pushed again before drawing. The records from the first pass stay
      // valid, as the second pass doesn't touch them.
      l->_ResetForNewFrame();
      l->PushTextureID(ImGui::GetIO().Fonts->TexID);
      l->PushClipRect(ImVec2(0, 0), ImVec2(c.winW, c.winH), false);
    }
    c.dl = front;
    for (const UiNode& n : layout.nodes()) drawNode(n);
  }
  // Widgets no longer shown are forgotten.
  for (auto it = looks_.begin(); it != looks_.end();)
    it = it->second.frame == frame_ ? std::next(it) : looks_.erase(it);
}
}  // namespace cs::frontend

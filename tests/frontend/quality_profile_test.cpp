#include "frontend/quality_profile.h"

#include <gtest/gtest.h>

#include "frontend/gl_window.h"

namespace cs::frontend {
namespace {

TEST(QualityProfile, SoftwareRendererDrawsTwoLevelsLower) {
  for (int level = 2; level <= 5; ++level) {
    const QualityProfile sw = qualityProfile(level, true);
    const QualityProfile hw = qualityProfile(level - 2, false);
    EXPECT_EQ(sw.shadowMapSize, hw.shadowMapSize) << level;
    // Except for the view's size, which drops to exactly half where it was below two thirds.
    EXPECT_EQ(sw.renderScale, hw.renderScale < 0.65f ? 0.5f : hw.renderScale) << level;
    // Half the puffs, each standing for two.
    EXPECT_EQ(sw.maxSmoke, hw.maxSmoke / 2) << level;
    EXPECT_EQ(sw.smokeDensity, 0.5f) << level;
    EXPECT_EQ(sw.msaaSamples, 0) << level;
    EXPECT_EQ(sw.vertexLighting, hw.vertexLighting) << level;
  }
  // Lit per vertex on the processor at the first-start level; per pixel at the top level there
  // and from the first-start level up on a graphics card.
  EXPECT_TRUE(qualityProfile(3, true).vertexLighting);
  EXPECT_FALSE(qualityProfile(5, true).vertexLighting);
  EXPECT_FALSE(qualityProfile(3, false).vertexLighting);
  // Multisampled edges from the first-start level up on a graphics card, none at the lowest.
  EXPECT_GT(qualityProfile(3, false).msaaSamples, 1);
  EXPECT_EQ(qualityProfile(0, false).msaaSamples, 0);
  // The game's first-start level has no shadow map there, and the top level still has one.
  EXPECT_EQ(qualityProfile(3, true).shadowMapSize, 0);
  EXPECT_GT(qualityProfile(5, true).shadowMapSize, 0);
  EXPECT_EQ(qualityProfile(0, true).renderScale, qualityProfile(-3, false).renderScale);
  // Edges are smoothed at every level: by multisampling or, without it, a pass over the view.
  for (bool software : {true, false})
    for (int level = -1; level <= 6; ++level) {
      const QualityProfile q = qualityProfile(level, software);
      EXPECT_NE(q.msaaSamples > 1, q.edgeSmoothing) << level << software;
    }
}

// On the processor the half view's edges are smoothed while it is scaled up, in one pass over
// the window; the graphics card keeps its own passes.
TEST(QualityProfile, SoftwareHalfViewIsSmoothedWhileScalingUp) {
  EXPECT_TRUE(qualityProfile(3, true).smoothWhileScalingUp);  // the first-start level
  EXPECT_FALSE(qualityProfile(5, true).smoothWhileScalingUp);
  for (bool software : {true, false})
    for (int level = -1; level <= 6; ++level) {
      const QualityProfile q = qualityProfile(level, software);
      if (!q.smoothWhileScalingUp) continue;
      EXPECT_TRUE(software) << level;
      EXPECT_EQ(q.renderScale, 0.5f) << level;
      EXPECT_TRUE(q.edgeSmoothing) << level;
    }
}

TEST(QualityProfile, RecognisesSoftwareRenderers) {
  const struct {
    const char* name;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSoftwareRenderer(c.name), c.software) << c.name;
}

// Two drawing threads a core where the game's own thread and the X server share two cores or
// fewer with them; no more than twelve on a large machine; otherwise the renderer's own one a core.
TEST(QualityProfile, SoftwareRendererThreadsForTheCoresAtHand) {
  const struct {
    int cores, threads;
  } cases[] = {{0, 2}, {1, 2}, {2, 4}, {3, 3}, {4, 4}, {8, 8}, {12, 12}, {15, 12}, {64, 12}};
  for (const auto& c : cases) EXPECT_EQ(softwareRendererThreads(c.cores), c.threads) << c.cores;
}

}  // namespace
}  // namespace cs::frontend

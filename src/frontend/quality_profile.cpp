#include "frontend/quality_profile.h"

namespace cs::frontend {

QualityProfile qualityProfile(int level) {
  QualityProfile q;
  if (level <= 0) {
    q.shadowMapSize = 0;
    q.maxSmoke = 200;
    q.pointLights = false;
    q.renderScale = 0.5f;
  } else if (level == 1) {
    q.shadowMapSize = 0;
    q.maxSmoke = 300;
    q.renderScale = 0.6f;
  } else if (level == 2) {
    q.shadowMapSize = 1024;
    q.maxSmoke = 500;
    q.renderScale = 0.7f;
  } else if (level == 3) {
    q.shadowMapSize = 1024;
    q.maxSmoke = 700;
    q.renderScale = 0.75f;
  } else {
    q.shadowMapSize = 2048;
    q.pcfTaps = 3;
    q.maxSmoke = level >= 5 ? 1500 : 1000;
    q.renderScale = 1;
  }
  return q;
}

}  // namespace cs::frontend

/*
 * Turns a closed loop of points into a drivable line and answers questions about it by distance.
 * build() must run first: it fills the distances and headings, reads curvature from the headings,
 * caps speed by curvature and then lowers it for braking, each stage using the one before. The
 * distance queries go through segmentAt(), which wraps its argument, so they accept distances past
 * the end or before the start. locate() goes the other way, from a position to a distance. Lengths
 * and headings ignore height.
 */
#include "platform/vehicle/racing_line.h"

#include <algorithm>
#include <cmath>

namespace cs::vehicle {

namespace {

Vec3 flat(Vec3 v) {
  return {v.x, 0, v.z};
}

constexpr float kCurvatureSpan = 4.0f;  // metres either side a bend's curvature is read over

}  // namespace

void RacingLine::build(const std::vector<Vec3>& points, float topSpeed, float grip, float braking) {
  points_ = points;
  size_t n = points.size();
  along_.assign(n, 0);
  heading_.assign(n, 0);
  curvature_.assign(n, 0);
  speed_.assign(n, topSpeed);
  length_ = 0;
  if (n < 3) return;
  // Each segment runs from point i to the next, and the last one closes the loop back to point 0.
  for (size_t i = 0; i < n; ++i) {
    Vec3 d = flat(points[(i + 1) % n] - points[i]);
    along_[i] = length_;
    length_ += d.length();
    float h = std::atan2(d.x, d.z);
    if (i > 0) {
      // Unwrap against the previous segment so that the headings run on round the loop.
      float prev = heading_[i - 1];
      // Adding whole turns keeps neighbours within half a turn: after 3.1, a raw -3.1 becomes
      // about 3.18.
      h += 2 * kPi * std::round((prev - h) / (2 * kPi));
    }
    heading_[i] = h;
  }
  if (length_ <= 0) return;
  for (size_t i = 0; i < n; ++i) {
    float s = along_[i];
    // Between the middles of the segments either side: exact on an evenly split arc.
    float from = 0, to = 0;
    float turn = headingAt(s + kCurvatureSpan, &to) - headingAt(s - kCurvatureSpan, &from);
    curvature_[i] = to > from ? turn / (to - from) : 0.0f;
    float k = std::fabs(curvature_[i]);
    // Speed at which v² times curvature uses up the grip: grip 10 at curvature 0.1 gives 10 m/s.
    // Curvature under 1e-4 counts as straight, which also avoids dividing by zero.
    if (k > 1e-4f) speed_[i] = std::min(topSpeed, std::sqrt(grip / k));
  }
  // Twice round backwards: each point must be able to brake down to the next one in time.
  for (size_t pass = 0; pass < 2 * n; ++pass) {
    // The first round starts from an unbraked point 0; the second carries its final limit back
    // across the seam.
    size_t i = n - 1 - pass % n;
    size_t j = (i + 1) % n;
    float ds = distance(flat(points[j]), flat(points[i]));
    // From v² = u² + 2as: 10 m/s at the next point, 25 m away with braking 8, allows about 22.4
    // m/s here.
    speed_[i] = std::min(speed_[i], std::sqrt(speed_[j] * speed_[j] + 2 * braking * ds));
  }
}

float RacingLine::wrap(float along) const {
  if (length_ <= 0) return 0;
  float s = std::fmod(along, length_);
  // fmod keeps the sign, so -30 on a 100 m loop becomes 70.
  return s < 0 ? s + length_ : s;
}

size_t RacingLine::segmentAt(float along, float* t) const {
  float s = wrap(along);
  auto it = std::upper_bound(along_.begin(), along_.end(), s);
  // The last point at or before s, so of several points at one distance the last is taken and
  // zero-length segments are passed over.
  size_t i = it == along_.begin() ? 0 : static_cast<size_t>(it - along_.begin()) - 1;
  float end = i + 1 < along_.size() ? along_[i + 1] : length_;
  float seg = end - along_[i];
  if (t) *t = seg > 0 ? (s - along_[i]) / seg : 0;
  return i;
}

Vec3 RacingLine::pointAt(float along) const {
  float t = 0;
  size_t i = segmentAt(along, &t);
  Vec3 a = points_[i], b = points_[(i + 1) % points_.size()];
  return a + (b - a) * t;
}

Vec3 RacingLine::tangentAt(float along) const {
  size_t i = segmentAt(along, nullptr);
  return flat(points_[(i + 1) % points_.size()] - points_[i]).normalized();
}

float RacingLine::curvatureAt(float along) const {
  float t = 0;
  size_t i = segmentAt(along, &t);
  return lerp(curvature_[i], curvature_[(i + 1) % curvature_.size()], t);
}

float RacingLine::speedAt(float along) const {
  float t = 0;
  size_t i = segmentAt(along, &t);
  return lerp(speed_[i], speed_[(i + 1) % speed_.size()], t);
}

float RacingLine::headingAt(float along, float* middle) const {
  size_t n = points_.size();
  // The loop's whole turn: from the last segment back round into the first.
  float closing = heading_[0] - heading_[n - 1];
  closing -= 2 * kPi * std::round(closing / (2 * kPi));
  float total = heading_[n - 1] + closing - heading_[0];
  // Negative before the start, so a span across the seam sees no jump in heading.
  float laps = std::floor(along / length_);
  size_t i = segmentAt(along, nullptr);
  if (middle) {
    float end = i + 1 < n ? along_[i + 1] : length_;
    *middle = (along_[i] + end) * 0.5f + laps * length_;
  }
  return heading_[i] + laps * total;
}

float RacingLine::turnBetween(float from, float to) const {
  if (length_ <= 0) return 0;
  return (headingAt(to, nullptr) - headingAt(from, nullptr)) * kRad2Deg;
}

LinePosition RacingLine::locate(Vec3 p, size_t hint, bool global) const {
  LinePosition best;
  size_t n = points_.size();
  if (n < 2) return best;
  p = flat(p);
  float bestD2 = 1e30f;
  // Near where it was: the line may pass close to itself elsewhere.
  size_t count = global ? n : std::min<size_t>(n, 50);
  // Starts up to 10 segments behind the hint; adding n first keeps the unsigned subtraction from
  // going below zero.
  size_t first = global ? 0 : (hint + n - std::min<size_t>(n / 2, 10)) % n;
  for (size_t k = 0; k < count; ++k) {
    size_t i = (first + k) % n;
    Vec3 a = flat(points_[i]), b = flat(points_[(i + 1) % n]);
    Vec3 ab = b - a;
    float len2 = ab.lengthSquared();
    float t = len2 > 0 ? clamp01(dot(p - a, ab) / len2) : 0;
    Vec3 q = a + ab * t;
    float d2 = (p - q).lengthSquared();
    if (d2 < bestD2) {
      bestD2 = d2;
      best.segment = i;
      best.point = q;
      best.tangent = len2 > 0 ? ab / std::sqrt(len2) : Vec3::forward();
      best.along = along_[i] + std::sqrt(len2) * t;
    }
  }
  // Up cross the tangent points right. Both points are flattened, so height adds nothing here.
  best.lateral = dot(p - best.point, cross(Vec3::up(), best.tangent));
  return best;
}

}  // namespace cs::vehicle

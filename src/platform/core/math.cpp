/*
 * Vector, quaternion, matrix and angle arithmetic that works on its arguments alone and keeps no
 * state between calls. Rotations pass between quaternion and 3x3 matrix form through two private
 * helpers: building a look rotation goes from axes to a quaternion, while Euler angles and
 * transforms go the other way. Matrices act on column vectors, so in a product of matrices or
 * quaternions the right factor acts first. Vectors, quaternions and determinants too close to zero
 * to divide by give a zero or identity result.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <iterator>

namespace cs {

Vec3 Vec3::normalized() const {
  float len = length();
  if (len < 1e-6f) return zero();
  return *this / len;
}

float angleBetween(Vec3 a, Vec3 b) {
  float denom = std::sqrt(a.lengthSquared() * b.lengthSquared());
  if (denom < 1e-12f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence the
  // clamp.
  return std::acos(clamp(dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

// A quaternion holds the half angle: 90 degrees about up gives (0, 0.7071, 0, 0.7071). A zero axis
// leaves only w, which turns nothing.
Quat Quat::angleAxis(float deg, Vec3 axis) {
  Vec3 n = axis.normalized();
  float half = deg * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  // z first, then x, then y: q = qy * qx * qz.
  return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) *
         angleAxis(zDeg, Vec3::forward());
}

namespace {

struct Mat3 {
  float r[3][3];
};

// Needs a unit quaternion. The columns are the rotated x, y and z axes.
Mat3 toMatrix(Quat q) {
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
           {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
           {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}}};
}

// Each branch takes a component that is well away from zero from the diagonal, with s four times
// that component, and divides by s to get the rest. A half turn about y has the diagonal (-1, 1,
// -1) and trace -1, so the y branch runs: s = 4, y = 1 and the others 0.
Quat fromMatrix(const Mat3& m) {
  float trace = m.r[0][0] + m.r[1][1] + m.r[2][2];
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m.r[2][1] - m.r[1][2]) / s, (m.r[0][2] - m.r[2][0]) / s, (m.r[1][0] - m.r[0][1]) / s,
         0.25f * s};
  } else if (m.r[0][0] > m.r[1][1] && m.r[0][0] > m.r[2][2]) {
    float s = std::sqrt(1.0f + m.r[0][0] - m.r[1][1] - m.r[2][2]) * 2;
    q = {0.25f * s, (m.r[0][1] + m.r[1][0]) / s, (m.r[0][2] + m.r[2][0]) / s,
         (m.r[2][1] - m.r[1][2]) / s};
  } else if (m.r[1][1] > m.r[2][2]) {
    float s = std::sqrt(1.0f + m.r[1][1] - m.r[0][0] - m.r[2][2]) * 2;
    q = {(m.r[0][1] + m.r[1][0]) / s, 0.25f * s, (m.r[1][2] + m.r[2][1]) / s,
         (m.r[0][2] - m.r[2][0]) / s};
  } else {
    float s = std::sqrt(1.0f + m.r[2][2] - m.r[0][0] - m.r[1][1]) * 2;
    q = {(m.r[0][2] + m.r[2][0]) / s, (m.r[1][2] + m.r[2][1]) / s, 0.25f * s,
         (m.r[1][0] - m.r[0][1]) / s};
  }
  return q.normalized();
}

}  // namespace

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 z = forward.normalized();
  if (z.lengthSquared() < 1e-12f) return identity();
  // Up cross forward gives right in this left-handed world: (0,1,0) x (0,0,1) = (1,0,0).
  Vec3 x = cross(up, z);
  // Forward along the given up: lean to the world's up instead; straight up or down: pitch
  // only, keeping the world's right, so there is no roll.
  if (x.lengthSquared() < 1e-12f) x = cross(Vec3::up(), z);
  if (x.lengthSquared() < 1e-12f) x = Vec3::right() - z * dot(Vec3::right(), z);
  x = x.normalized();
  // Up is rebuilt from the other two axes, so the matrix stays a pure rotation even when the given
  // up is not perpendicular to forward.
  Vec3 y = cross(z, x);
  Mat3 m{{{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}}};
  return fromMatrix(m);
}

Vec3 Quat::eulerAngles() const {
  // R = Ry * Rx * Rz: R[1][2] = -sin x, R[1][0] / R[1][1] give z. y comes from the first
  // column of R * inverse(Rz) = Ry * Rx, (cos y, 0, -sin y) for every x, so it stays exact near
  // straight up or down, where z alone is ill-conditioned.
  Mat3 m = toMatrix(normalized());
  // This is |cos x|, never negative, so x comes out between -90 and 90 before wrapping; a pitch of
  // -10 is returned as 350.
  float cx = std::sqrt(m.r[1][0] * m.r[1][0] + m.r[1][1] * m.r[1][1]);
  float ax = std::atan2(-m.r[1][2], cx);
  // Gimbal lock: the roll is folded into the yaw.
  float az = cx > 1e-6f ? std::atan2(m.r[1][0], m.r[1][1]) : 0.0f;
  float sz = std::sin(az), cz = std::cos(az);
  float ay = std::atan2(-(m.r[2][0] * cz - m.r[2][1] * sz), m.r[0][0] * cz - m.r[0][1] * sz);
  return {wrapAngle360(ax * kRad2Deg), wrapAngle360(ay * kRad2Deg), wrapAngle360(az * kRad2Deg)};
}

Quat Quat::normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return identity();
  return {x / len, y / len, z / len, w / len};
}

// Dividing by the squared length makes this right for quaternions that are not of unit length too,
// where the conjugate alone would not do.
Quat Quat::inverse() const {
  float n = x * x + y * y + z * z + w * w;
  if (n < 1e-12f) return identity();
  return {-x / n, -y / n, -z / n, w / n};
}

Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Needs a unit quaternion; gives the same as q * v * inverse(q) with two cross products. For 90
// degrees about up and v = (0,0,1), t is (1.414,0,0), and the sum (0,0,1) + (1,0,0) + (0,0,-1) is
// (1,0,0).
Vec3 operator*(Quat q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

Quat nlerp(Quat a, Quat b, float k) {
  k = clamp01(k);
  // q and -q are the same rotation; a negative dot means b lies on the far side, so its sign is
  // turned to take the shorter way.
  float sign = dot(a, b) < 0 ? -1.0f : 1.0f;
  Quat r{a.x + (b.x * sign - a.x) * k, a.y + (b.y * sign - a.y) * k, a.z + (b.z * sign - a.z) * k,
         a.w + (b.w * sign - a.w) * k};
  return r.normalized();
}

Quat slerp(Quat a, Quat b, float k) {
  k = clamp01(k);
  float d = dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close to parallel, sin(theta) nears zero and the weights below would divide by it; the
  // straight blend is nearly the same there.
  if (d > 0.9995f) return nlerp(a, b, k);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - k) * theta) / s, wb = std::sin(k * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

float angleBetween(Quat a, Quat b) {
  // The absolute value makes q and -q count as equal. The dot is the cosine of half the angle,
  // hence the factor 2 below.
  float d = std::fabs(dot(a.normalized(), b.normalized()));
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

// Scaling the columns of the rotation means a point is scaled first, then rotated, then moved.
Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
  Mat3 rm = toMatrix(r.normalized());
  Mat4 out;
  for (int row = 0; row < 3; ++row) {
    out.at(row, 0) = rm.r[row][0] * s.x;
    out.at(row, 1) = rm.r[row][1] * s.y;
    out.at(row, 2) = rm.r[row][2] * s.z;
  }
  out.at(0, 3) = t.x;
  out.at(1, 3) = t.y;
  out.at(2, 3) = t.z;
  return out;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
  // Left-handed: points in front of the camera have positive view z.
  float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  Mat4 m;
  // A new matrix is the identity, and its 1 in the last corner would spoil w, which here must be
  // the view z alone.
  std::fill(std::begin(m.m), std::end(m.m), 0.0f);
  m.at(0, 0) = f / aspect;
  m.at(1, 1) = f;
  // Depth runs from -1 at the near plane to 1 at the far one after the division by w. With near 1
  // and far 3 the two terms are 2 and -3: z = 1 gives -1 / 1, and z = 3 gives 3 / 3.
  m.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
  m.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
  m.at(3, 2) = 1.0f;
  return m;
}

// The bottom row of the identity is kept, so w stays 1 and depth is linear: near 1 and far 3 give
// z - 2, from -1 to 1.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
  Mat4 m;
  m.at(0, 0) = 2.0f / (right - left);
  m.at(1, 1) = 2.0f / (top - bottom);
  m.at(2, 2) = 2.0f / (farZ - nearZ);
  m.at(0, 3) = -(right + left) / (right - left);
  m.at(1, 3) = -(top + bottom) / (top - bottom);
  m.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
  return m;
}

// Inverse of the camera's placement: the eye is moved to the origin first, then the camera's
// rotation is undone.
Mat4 Mat4::view(Vec3 eye, Quat rot) {
  Mat4 r = trs(Vec3::zero(), rot.conjugate(), Vec3::one());
  Mat4 t;
  t.at(0, 3) = -eye.x;
  t.at(1, 3) = -eye.y;
  t.at(2, 3) = -eye.z;
  return r * t;
}

// Ignores the bottom row and does not divide by w, so it fits affine matrices but not a
// perspective one.
Vec3 Mat4::transformPoint(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::transformDirection(Vec3 d) const {
  return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z,
          at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
          at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

Mat4 Mat4::inverseAffine() const {
  // Inverse of the upper 3x3 by cofactors, then the translation.
  float a = at(0, 0), b = at(0, 1), c = at(0, 2);
  float d = at(1, 0), e = at(1, 1), f = at(1, 2);
  float g = at(2, 0), h = at(2, 1), i = at(2, 2);
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Mat4 out;
  // A nearly singular matrix gives the identity. The determinant goes with the cube of a uniform
  // scale, so a scale of 1e-7 already falls under this limit.
  if (std::fabs(det) < 1e-20f) return out;
  float inv = 1.0f / det;
  out.at(0, 0) = (e * i - f * h) * inv;
  out.at(0, 1) = (c * h - b * i) * inv;
  out.at(0, 2) = (b * f - c * e) * inv;
  out.at(1, 0) = (f * g - d * i) * inv;
  out.at(1, 1) = (a * i - c * g) * inv;
  out.at(1, 2) = (c * d - a * f) * inv;
  out.at(2, 0) = (d * h - e * g) * inv;
  out.at(2, 1) = (b * g - a * h) * inv;
  out.at(2, 2) = (a * e - b * d) * inv;
  Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
  // The inverse of p -> A*p + t has the translation -(inverse A)*t, so the 3x3 part has to be
  // filled in first.
  Vec3 nt = out.transformDirection(t);
  out.at(0, 3) = -nt.x;
  out.at(1, 3) = -nt.y;
  out.at(2, 3) = -nt.z;
  return out;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, col);
      out.at(row, col) = sum;
    }
  }
  return out;
}

// Takes the sign of n: for -30 and 360 the quotient floors to -1, giving 330.
float floorMod(float a, float n) {
  if (n == 0) return 0;
  return a - std::floor(a / n) * n;
}

double roundHalfEven(double v) {
  double r = std::round(v);
  // std::round sends halves away from zero, so an exact half is rounded at half size and doubled:
  // 12.5 gives 6.25, 6, then 12; 13.5 gives 6.75, 7, then 14.
  if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
  return r;
}

int roundHalfEvenToInt(double v) {
  double r = roundHalfEven(v);
  // Written as a negation so that NaN, which fails every comparison, also lands here and becomes
  // 0. Values out of range stop at the nearest int limit, since casting them would be undefined.
  if (!(r >= -2147483648.0)) return r != r ? 0 : -2147483647 - 1;
  if (r > 2147483647.0) return 2147483647;
  return static_cast<int>(r);
}

float deltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
  float d = floorMod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float wrapAngle360(float deg) {
  float r = floorMod(deg, 360.0f);
  // A tiny negative angle can round up to exactly 360 in floorMod; the next step also snaps values
  // within 1e-4 of either end to 0.
  if (r >= 360.0f) r -= 360.0f;
  if (std::fabs(r) < 1e-4f || std::fabs(r - 360.0f) < 1e-4f) r = 0.0f;
  return r;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Follows a critically damped spring; `velocity` carries its speed between calls, so the caller
// must keep it for each value being smoothed. `expo` approximates exp(-x), and the floor on
// `smoothTime` prevents a division by zero.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float expo = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * expo;
  float out = target + (change + temp) * expo;
  // True when the step has reached or passed the target: going from 0 to 10, a result of 10.2 is
  // set to 10 and the velocity to 0, so it does not swing back.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0.0f;
  }
  return out;
}

}  // namespace cs

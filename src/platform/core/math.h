#pragma once
// Vectors, quaternions and colours of the game world.
// The world is left-handed with y up and z forward. Euler angles are degrees,
// applied about z, then x, then y.

#include <cmath>

namespace cs {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
  constexpr Vec3 operator/(float k) const { return {x / k, y / k, z / k}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float k) { return *this = *this * k; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float lengthSquared() const { return x * x + y * y + z * z; }
  Vec3 normalized() const;

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
};
constexpr Vec3 operator*(float k, Vec3 v) {
  return v * k;
}
constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vec3 a, Vec3 b) {
  return (a - b).length();
}
// Unsigned angle between two directions, degrees.
float angleBetween(Vec3 a, Vec3 b);

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat identity() { return {}; }
  // Rotation by Euler angles in degrees: about z, then x, then y.
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  static Quat angleAxis(float deg, Vec3 axis);
  // Rotation whose forward (+z) points along `forward` and whose up leans to `up`.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

  // Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const;
  Quat normalized() const;
  constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
  Quat inverse() const;
};
Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat q, Vec3 v);
constexpr float dot(Quat a, Quat b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Normalised linear interpolation along the shorter arc; k clamped to [0, 1].
Quat nlerp(Quat a, Quat b, float k);
Quat slerp(Quat a, Quat b, float k);
// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Column-major 4x4 matrix, as OpenGL takes it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  static Mat4 identity() { return {}; }
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ,
                           float farZ);
  // View matrix of a camera at `eye` with rotation `rot` (left-handed world, looking along +z).
  static Mat4 view(Vec3 eye, Quat rot);
  Vec3 transformPoint(Vec3 p) const;
  Vec3 transformDirection(Vec3 d) const;
  Mat4 inverseAffine() const;
};
Mat4 operator*(const Mat4& a, const Mat4& b);

// Scalar helpers.
constexpr float clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float clamp01(float v) {
  return clamp(v, 0.0f, 1.0f);
}
// a + (b - a) * k with k clamped to [0, 1].
constexpr float lerp(float a, float b, float k) {
  return a + (b - a) * clamp01(k);
}
inline Vec3 lerp(Vec3 a, Vec3 b, float k) {
  return a + (b - a) * clamp01(k);
}
inline Color lerp(Color a, Color b, float k) {
  k = clamp01(k);
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
          a.a + (b.a - a.a) * k};
}
// Modulo whose result has the sign of the divisor: floorMod(-1, 5) == 4. A zero divisor gives 0.
constexpr int floorMod(int a, int n) {
  if (n == 0 || n == -1) return 0;  // INT_MIN % -1 overflows
  int r = a % n;
  return (r != 0 && ((r < 0) != (n < 0))) ? r + n : r;
}
float floorMod(float a, float n);
// Nearest integer, a half going to the even neighbour.
double roundHalfEven(double v);
int roundHalfEvenToInt(double v);
// Smallest difference between two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);
// Wraps an angle in degrees into [0, 360).
float wrapAngle360(float deg);
float moveTowards(float current, float target, float maxDelta);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace cs

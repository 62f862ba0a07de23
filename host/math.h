#pragma once

#include <cmath>

namespace host {

struct Vec2 {
  float x = 0;
  float y = 0;
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }

struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Unit quaternion, w first.
struct Quat {
  float w = 1;
  float x = 0;
  float y = 0;
  float z = 0;

  static Quat identity() { return {}; }
  static Quat axis_angle(Vec3 axis, float degrees);
  // Rotation by Euler degrees about the object's own axes, applied z, then x, then y,
  // which is the order designers expect from scene editors.
  static Quat euler(Vec3 degrees);
  Vec3 rotate(Vec3 v) const;
  Quat inverse() const { return {w, -x, -y, -z}; }
  // Angle about z in degrees, for front ends drawing 2D quads.
  float z_degrees() const;
};

Quat operator*(Quat a, Quat b);

// An affine 3x4 transform: columns are the images of the unit axes, plus translation.
struct Affine {
  Vec3 ax{1, 0, 0};
  Vec3 ay{0, 1, 0};
  Vec3 az{0, 0, 1};
  Vec3 t{};

  static Affine trs(Vec3 position, Quat rotation, Vec3 scale);
  Vec3 apply(Vec3 p) const { return ax * p.x + ay * p.y + az * p.z + t; }
  Vec3 apply_direction(Vec3 d) const { return ax * d.x + ay * d.y + az * d.z; }
  // False when the transform is degenerate (a zero scale), which has no inverse.
  bool inverse(Affine& out) const;
};

Affine operator*(const Affine& parent, const Affine& child);

}  // namespace host

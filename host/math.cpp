#include "host/math.h"

#include <numbers>

namespace host {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0F;
}

Quat Quat::axis_angle(Vec3 axis, float degrees) {
  const float half = degrees * kDegToRad * 0.5F;
  const float s = std::sin(half);
  return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Quat Quat::euler(Vec3 degrees) {
  const Quat qx = axis_angle({1, 0, 0}, degrees.x);
  const Quat qy = axis_angle({0, 1, 0}, degrees.y);
  const Quat qz = axis_angle({0, 0, 1}, degrees.z);
  return qy * qx * qz;
}

Quat operator*(Quat a, Quat b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Vec3 Quat::rotate(Vec3 v) const {
  // v' = v + 2w (u x v) + 2 u x (u x v)
  const Vec3 u{x, y, z};
  const Vec3 c1{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const Vec3 c2{u.y * c1.z - u.z * c1.y, u.z * c1.x - u.x * c1.z, u.x * c1.y - u.y * c1.x};
  return v + c1 * (2.0F * w) + c2 * 2.0F;
}

float Quat::z_degrees() const {
  const Vec3 r = rotate({1, 0, 0});
  return std::atan2(r.y, r.x) / kDegToRad;
}

Affine Affine::trs(Vec3 position, Quat rotation, Vec3 scale) {
  // The rotation matrix straight from the quaternion: the frame loop builds one per object.
  const Quat& q = rotation;
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Affine a;
  a.ax = Vec3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} * scale.x;
  a.ay = Vec3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} * scale.y;
  a.az = Vec3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} * scale.z;
  a.t = position;
  return a;
}

Affine operator*(const Affine& parent, const Affine& child) {
  Affine r;
  r.ax = parent.apply_direction(child.ax);
  r.ay = parent.apply_direction(child.ay);
  r.az = parent.apply_direction(child.az);
  r.t = parent.apply(child.t);
  return r;
}

bool Affine::inverse(Affine& out) const {
  // Inverse of the 3x3 part by cofactors; rows of the inverse are cross products of columns.
  const Vec3 c0 = ax;
  const Vec3 c1 = ay;
  const Vec3 c2 = az;
  auto cross = [](Vec3 a, Vec3 b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  auto dot = [](Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  const Vec3 r0 = cross(c1, c2);
  const Vec3 r1 = cross(c2, c0);
  const Vec3 r2 = cross(c0, c1);
  const float det = dot(c0, r0);
  if (std::fabs(det) < 1e-20F) {
    return false;
  }
  const float inv = 1.0F / det;
  // Inverse matrix M^-1 has rows r0, r1, r2 scaled; store as columns.
  out.ax = {r0.x * inv, r1.x * inv, r2.x * inv};
  out.ay = {r0.y * inv, r1.y * inv, r2.y * inv};
  out.az = {r0.z * inv, r1.z * inv, r2.z * inv};
  out.t = out.apply_direction(t) * -1.0F;
  return true;
}

}  // namespace host

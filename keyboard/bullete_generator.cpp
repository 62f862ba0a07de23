/*
 * Turns a note into a cloned effect placed in that note's column. PlayNote looks the note up in
 * one constant table, picks a template by the current BulletType and hands both to spawn, which
 * the Space key's path in update also uses. Nothing is kept about a clone after it is placed.
 */
#include "keyboard/bullete_generator.h"

#include <array>

#include "host/world.h"

namespace {

using Field = host::Object BulleteGenerator::*;
using G = BulleteGenerator;

// Per note: the column, the kind-3 light and the kind-4 shot.
struct Column {
  float x;
  Field light;
  Field shot;
};

// Indexed by the Note value, so rows must stay in enum order. Octaves share templates: G2 and G3
// both use BulletR05, at x -7.4 and 0.6.
constexpr std::array<Column, BulleteGenerator::kNoteCount> kColumns = {{
    {-7.4F, &G::LightOrenge, &G::BulletR05},          // G2
    {-6.8F, &G::LightPink, &G::BulletR05S},           // G2S
    {-6.1F, &G::LightOrenge, &G::BulletR06},          // A2
    {-5.5F, &G::LightPink, &G::BulletR06S},           // A2S
    {-5.0F, &G::LightOrenge, &G::BulletR07},          // B2
    {-3.9F, &G::LightOrenge, &G::BulletR01Template},  // C3
    {-3.5F, &G::LightPink, &G::BulletR01S},           // C3S
    {-2.7F, &G::LightOrenge, &G::BulletR02},          // D3
    {-2.2F, &G::LightPink, &G::BulletR02S},           // D3S
    {-1.6F, &G::LightOrenge, &G::BulletR03},          // E3
    {-0.5F, &G::LightOrenge, &G::BulletR04},          // F3
    {-0.1F, &G::LightPink, &G::BulletR04S},           // F3S
    {0.6F, &G::LightOrenge, &G::BulletR05},           // G3
    {1.2F, &G::LightPink, &G::BulletR05S},            // G3S
    {1.8F, &G::LightOrenge, &G::BulletR06},           // A3
    {2.4F, &G::LightPink, &G::BulletR06S},            // A3S
    {3.0F, &G::LightOrenge, &G::BulletR07},           // B3
    {4.0F, &G::LightOrenge, &G::BulletR01Template},   // C4
    {4.4F, &G::LightPink, &G::BulletR01S},            // C4S
    {5.2F, &G::LightOrenge, &G::BulletR02},           // D4
    {5.7F, &G::LightPink, &G::BulletR02S},            // D4S
    {6.3F, &G::LightOrenge, &G::BulletR03},           // E4
    {7.4F, &G::LightOrenge, &G::BulletR04},           // F4
}};

// Checked while still signed, so a negative value is rejected before it becomes an index: 22 gives
// the F4 row, 23 and -1 give null.
const Column* column_of(BulleteGenerator::Note note) {
  const auto i = static_cast<std::int32_t>(note);
  return i >= 0 && i < BulleteGenerator::kNoteCount ? &kColumns[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

float BulleteGenerator::column_x(Note note) {
  const Column* c = column_of(note);
  // No row has x 0, so a result of 0 always means an unknown note.
  return c != nullptr ? c->x : 0.0F;
}

void BulleteGenerator::PlayNote(Note note) {
  const Column* c = column_of(note);
  if (c == nullptr) {
    return;
  }
  const host::Object* tmpl = nullptr;
  switch (BulletType) {
    case 1:
      tmpl = &BulletA01Template;
      break;
    case 2:
      tmpl = &LarserATemplate;
      break;
    case 3:
      // The table holds member pointers, so the handle is read from this instance at each press
      // and a template assigned later is picked up.
      tmpl = &(this->*(c->light));
      break;
    case 4:
      tmpl = &(this->*(c->shot));
      break;
    case 11:
    case 12:
      tmpl = &SbA;
      break;
    default:
      return;
  }
  spawn(*tmpl, c->x, 0.0F);
}

void BulleteGenerator::update() {
  if (world().space_down_this_frame()) {
    // Ignores BulletType, so Space shoots even at kind 0, from y 1 rather than the keys' y 0.
    spawn(BulletA01Template, 0.0F, 1.0F);
  }
}

void BulleteGenerator::spawn(const host::Object& tmpl, float x, float y) {
  if (!tmpl) {
    return;
  }
  // Cloned under Canvas, the clone keeps the template's local placement relative to it.
  host::Object clone = world().clone(tmpl, Canvas);
  if (!clone || !Canvas) {
    return;
  }
  // Placed after parenting, replacing the position kept from the template.
  clone.set_position({x, y, 0.0F});
}

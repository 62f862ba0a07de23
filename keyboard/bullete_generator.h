// The effect spawner: each key press throws a picture effect up from its key.
#pragma once

#include <cstdint>

#include "host/component.h"
#include "host/object.h"

// The effect spawner: a key press throws a clone of one of the designer's effect templates in the
// key's column, chosen by the effect kind `BulletType`; the Space key throws the kind-1 shot.
class BulleteGenerator : public host::Behaviour<BulleteGenerator> {
 public:
  // Where a key's effect appears: the 23 keys G2..F4 (no jingle), a type of its own.
  enum class Note : std::int32_t {
    G2 = 0,
    G2S,
    A2,
    A2S,
    B2,
    C3,
    C3S,
    D3,
    D3S,
    E3,
    F3,
    F3S,
    G3,
    G3S,
    A3,
    A3S,
    B3,
    C4,
    C4S,
    D4,
    D4S,
    E4,
    F4 = 22,
  };
  static constexpr int kNoteCount = 23;

  // Effect templates (set by the screen designer).
  host::Object BulletA01Template;  // kind 1, and the Space-key shot
  host::Object LarserATemplate;    // kind 2
  host::Object LightOrenge;        // kind 3, white keys
  host::Object BulletR01Template;  // kind 4: C
  host::Object BulletR02;          // D
  host::Object BulletR03;          // E
  host::Object BulletR04;          // F
  host::Object BulletR05;          // G
  host::Object BulletR06;          // A
  host::Object BulletR07;          // B
  host::Object BulletR01S;         // C sharp
  host::Object BulletR02S;         // D sharp
  host::Object BulletR04S;         // F sharp
  host::Object BulletR05S;         // G sharp
  host::Object BulletR06S;         // A sharp
  host::Object SbA;                // kinds 11 and 12: the bubble
  host::Object LightPink;          // kind 3, black keys
  host::Object Canvas;             // every clone goes under it

  // Effect kind: 0 none, 1 shot, 2 beam, 3 light, 4 shot by note letter, 11/12 bubble.
  std::int32_t BulletType = 0;
  // Lesson-menu switch kept for the lesson menu buttons; not read here.
  std::int32_t PanelA = 1;

  // Throws the effect of the current kind for `note`. Nothing for a note outside 0..22, a kind
  // outside the table or an empty template.
  void PlayNote(Note note);

  // The column (world x) of a note; 0 outside 0..22.
  static float column_x(Note note);

 protected:
  void update() override;

 private:
  // Clones `tmpl` under Canvas at world (x, y, 0); the clone stays unplaced when Canvas is empty.
  void spawn(const host::Object& tmpl, float x, float y);
};

// The star lesson's keeper: puts a star above the next key and cheers at the end.
#pragma once

#include <cstdint>

#include "host/component.h"

// The progress keeper of the star lessons: places the star of the current note above its key,
// and shows the congratulation panel after the last note. StaerCount is the lesson counter,
// written by the menu buttons and the stars.
class LessonManeger : public host::Behaviour<LessonManeger> {
 public:
  host::Object StarA;
  host::Object StarB;
  host::Object StarC;
  host::Object HpbA;
  host::Object Canvas;
  std::int32_t StaerCount = 0;
  host::Object panelobject_O;
  host::Object omedeP;

  // "Twinkle Twinkle Little Star": 42 stars, panel at 43.
  void lsnote();
  // "Happy birthday": 21 stars, panel at 22.
  void lsnote1();
  void lsnote2() {}

  static constexpr std::int32_t kTwinkleStars = 42;
  static constexpr std::int32_t kBirthdayStars = 21;
  // The star lessons' numbers on their stickers.
  static constexpr std::int32_t kTwinkleSong = 1;
  static constexpr std::int32_t kBirthdaySong = 2;

 protected:
  void start() override;

 private:
  void place(host::Object tmpl, float x);
};

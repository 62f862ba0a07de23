#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "design/install.h"
#include "host/audio_source.h"
#include "host/headless.h"
#include "host/ui.h"
#include "songs/music_button.h"

// What a child sees on the songs screen: a picture for each song, the same on its three buttons but
// for the track's badge, a playing picture that stands out, and tune buttons that show whether they
// are on.

namespace {

struct Songs {
  host::HeadlessHost h;
  Songs() {
    design::install(h.world(), design::synthetic_clips());
    EXPECT_TRUE(h->load_scene_now("Scene2"));
    h.step();
  }
  host::Object tagged(const std::string& tag) { return h->find_by_tag(tag); }
  host::Object named(const std::string& name) { return h->find_by_name(name); }
  host::PictureRef shown(host::Object o) {
    const auto* image = o.get<host::Image>();
    return image != nullptr ? image->picture : host::PictureRef{};
  }
};

std::string song_tag(char row, int song) { return std::string("But") + row + "0" + std::to_string(song); }

// Pixels told apart at a glance: red and green together differ by more than 60 of 255.
bool differs(const host::Texture& a, const host::Texture& b, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
  return std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) > 60 ||
         std::abs(a.rgba[i + 3] - b.rgba[i + 3]) > 60;
}

// Pixels whose ink differs whatever the colour: dark or coloured in one, light in the other.
bool shape_differs(const host::Texture& a, const host::Texture& b, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
  const auto light = [i](const host::Texture& t) {
    return t.rgba[i] * 30 + t.rgba[i + 1] * 59 + t.rgba[i + 2] * 11 > 200 * 100;
  };
  return light(a) != light(b);
}

bool same(const host::Texture& a, const host::Texture& b, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
  for (std::size_t k = 0; k < 4; ++k) {
    if (a.rgba[i + k] != b.rgba[i + k]) {
      return false;
    }
  }
  return true;
}

// The share (0..1) of the pixels `where` picks that `test` finds.
template <class Where, class Test>
double share(const host::Texture& a, const host::Texture& b, Where where, Test test) {
  int picked = 0;
  int found = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (where(x, y, a.width, a.height)) {
        ++picked;
        found += test(a, b, x, y) ? 1 : 0;
      }
    }
  }
  return picked == 0 ? 0.0 : static_cast<double>(found) / picked;
}

// The middle of the button, where the song's picture is, without the lower right where the badge sits.
bool song_area(int x, int y, int w, int h) {
  const float dx = static_cast<float>(x) - static_cast<float>(w) / 2;
  const float dy = static_cast<float>(y) - static_cast<float>(h) / 2;
  const float r = 0.3F * static_cast<float>(w);
  const bool badge_corner = dx > 0.1F * static_cast<float>(w) && dy < -0.1F * static_cast<float>(h);
  return dx * dx + dy * dy < r * r && !badge_corner;
}

// The lower right, where the badge sits.
bool badge_area(int x, int y, int w, int h) {
  const float dx = static_cast<float>(x) - 0.77F * static_cast<float>(w);
  const float dy = static_cast<float>(y) - 0.26F * static_cast<float>(h);
  const float r = 0.09F * static_cast<float>(w);
  return dx * dx + dy * dy < r * r;
}

bool everywhere(int, int, int, int) { return true; }

TEST(SongsScreenPictures, EverySongHasItsOwnPictureOnItsThreeButtons) {
  Songs s;
  const std::string rows = "EFG";
  for (int song = 1; song <= 8; ++song) {
    for (const char row : rows) {
      const host::Object b = s.tagged(song_tag(row, song));
      const auto* button = b.get<MusicButton03>();
      ASSERT_NE(button, nullptr) << song_tag(row, song);
      // The screen opens on the idle picture; idle and playing are each a picture of its own.
      ASSERT_TRUE(button->spriteMae && button->spriteAto) << song_tag(row, song);
      EXPECT_EQ(s.shown(b), button->spriteMae) << song_tag(row, song);
      EXPECT_GT(share(*button->spriteMae->texture, *button->spriteAto->texture, everywhere, differs), 0.05)
          << song_tag(row, song) << ": playing looks like idle";
    }
    // Down a column, the song's picture is the same, idle and playing; the badge tells the tracks.
    const auto* e = s.tagged(song_tag('E', song)).get<MusicButton03>();
    for (const char row : {'F', 'G'}) {
      const auto* other = s.tagged(song_tag(row, song)).get<MusicButton03>();
      EXPECT_EQ(share(*e->spriteMae->texture, *other->spriteMae->texture, song_area, same), 1.0)
          << "song " << song << " E vs " << row;
      EXPECT_EQ(share(*e->spriteAto->texture, *other->spriteAto->texture, song_area, same), 1.0)
          << "song " << song << " E vs " << row << " playing";
      EXPECT_GT(share(*e->spriteMae->texture, *other->spriteMae->texture, badge_area, shape_differs), 0.1)
          << "song " << song << ": no badge tells E from " << row;
    }
    const auto* f = s.tagged(song_tag('F', song)).get<MusicButton03>();
    const auto* g = s.tagged(song_tag('G', song)).get<MusicButton03>();
    EXPECT_GT(share(*f->spriteMae->texture, *g->spriteMae->texture, badge_area, shape_differs), 0.1)
        << "song " << song << ": no badge tells F from G";
  }
  // Across a row, no two songs look alike.
  for (const char row : rows) {
    for (int a = 1; a <= 8; ++a) {
      for (int b = a + 1; b <= 8; ++b) {
        const auto* pa = s.tagged(song_tag(row, a)).get<MusicButton03>();
        const auto* pb = s.tagged(song_tag(row, b)).get<MusicButton03>();
        EXPECT_GT(share(*pa->spriteMae->texture, *pb->spriteMae->texture, song_area, differs), 0.2)
            << row << ": song " << a << " looks like song " << b;
      }
    }
  }
}

// A song button shows its playing picture while its track plays and its idle one when it ends.
TEST(SongsScreenPictures, SongButtonShowsPlayingUntilItsTrackEnds) {
  Songs s;
  const host::Object b = s.tagged("ButG05");
  const auto* button = b.get<MusicButton03>();
  s.h.tap(b);
  EXPECT_EQ(s.shown(b), button->spriteAto);
  s.h.step_seconds(3.2);  // the synthetic tracks last 3 s
  EXPECT_EQ(s.shown(b), button->spriteMae);
}

// The toggling tune button shows its on or off at each press; the three replaying ones are lit while
// their tune sounds, and go dark when it ends by itself.
TEST(SongsScreenPictures, TuneButtonsShowWhetherTheyAreOn) {
  Songs s;
  const host::Object toggle = s.tagged("ButM02");
  const host::PictureRef off = s.shown(toggle);
  ASSERT_TRUE(off);
  const auto* toggling = toggle.get<MusicButton02>();
  EXPECT_EQ(off, toggling->BgmMae);
  EXPECT_GT(share(*toggling->BgmMae->texture, *toggling->BgmAto->texture, everywhere, differs), 0.05);
  s.h.tap(toggle);
  EXPECT_TRUE(toggle.get<host::AudioSource>()->is_playing());
  EXPECT_EQ(s.shown(toggle), toggling->BgmAto);
  s.h.tap(toggle);
  EXPECT_FALSE(toggle.get<host::AudioSource>()->is_playing());
  EXPECT_EQ(s.shown(toggle), off);

  for (const std::string name : {"ButM01", "TM", "TM.2"}) {
    SCOPED_TRACE(name);
    const host::Object tune = s.named(name);
    ASSERT_TRUE(tune);
    EXPECT_EQ(s.shown(tune), off) << "looks on before it plays";
    s.h.tap(tune);
    EXPECT_EQ(s.shown(tune), toggling->BgmAto);
    s.h.step_seconds(1.0);
    s.h.tap(tune);  // played again from the start: still lit
    s.h.step_seconds(2.0);
    EXPECT_TRUE(tune.get<host::AudioSource>()->is_playing());
    EXPECT_EQ(s.shown(tune), toggling->BgmAto);
    s.h.step_seconds(0.7);  // 2.5 s after the second press its tune has ended
    EXPECT_FALSE(tune.get<host::AudioSource>()->is_playing());
    EXPECT_EQ(s.shown(tune), off);
  }
}

}  // namespace

/*
 * Drives MusicButton and MusicButton02, which play their own audio source but keep a shared record
 * of the current button in the song player's fields. Each test builds a scene, presses buttons
 * through the host, then compares the sound log, the shown picture and that record. Mname holds
 * the tag of the recorded button, or "nai" when there is none; MusicButton pairs it with the count
 * OnajiM, MusicButton02 with the flag MusicOn. The build must come first, because it sets the
 * canvas and player handles that the helpers and checks use.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/headless.h"
#include "songs/music_button.h"
#include "tests/songs/song_scene.h"

namespace {

using host::Object;
using songs_test::picture_name;

// A song screen whose buttons play the preset of their own audio source ("<name>Song", 10 s).
class OwnSoundButtons : public ::testing::Test {
 protected:
  template <class Button>
  Object add(host::World& w, const std::string& name, float x, void (Button::*press)()) {
    // The object name and the tag differ on purpose: for "X" the sound log is filtered by "X",
    // while the player's record holds "XTag". The image starts on the idle picture, so a press
    // that does nothing leaves "XMae".
    Object b = songs_test::add_button(w, canvas, name, name + "Tag", x, songs_test::picture(name + "Mae"));
    b.add<host::AudioSource>().clip = host::make_tone(name + "Song", 10.0, 330);
    auto& button = b.add<Button>();
    button.BgmMae = songs_test::picture(name + "Mae");
    button.BgmAto = songs_test::picture(name + "Ato");
    w.on_press(b, &button, press);
    return b;
  }

  // The buttons callback runs last because add() parents its object to canvas. The single step
  // lets start steps run before a test presses anything.
  void build(const std::function<void(host::World&)>& buttons) {
    h->build([&](host::World& w) {
      songs_test::add_app_state(w);
      canvas = songs_test::add_canvas(w);
      songs = songs_test::add_song_player(w);
      buttons(w);
    });
    h.step();
  }

  void press(Object button) {
    h.press(button);
    h.release();
  }

  // Plays and stops of one button's own source, in order ("play", "stop").
  std::vector<std::string> events_of(Object button) const {
    // The log is cumulative, so the result covers everything since the last clear_sounds().
    // Filtering by source name keeps the other button's sounds out.
    std::vector<std::string> out;
    for (const host::SoundEvent& e : h.sounds()) {
      if (e.source == button.name()) {
        out.push_back(e.kind == host::SoundEvent::Kind::Play ? "play" : "stop");
      }
    }
    return out;
  }

  bool sounding(Object button) const { return button.get<host::AudioSource>()->is_playing(); }

  host::HeadlessHost h;
  Object canvas;
  songs_test::SongPlayer songs;
};

// Follows OnajiM through six presses. The first press leaves it at 0 and the second moves it to 1
// while the tone goes on; from there a press at 1 starts the tone and sets 2, and a press at 2
// stops it and sets 1. A value of 1 therefore does not tell whether X is sounding: it is after
// press 2, but not after press 4.
TEST_F(OwnSoundButtons, MusicButtonRepeatedPressesFromAFreshPlayer) {
  Object x;
  build([&](host::World& w) { x = add(w, "X", 0, &MusicButton::MM); });
  struct Press {
    std::vector<std::string> events;  // what the press did to X's own source
    const char* picture;
    std::int32_t onaji;
  };
  // start; no audible change; restart from the beginning; stop; start; stop.
  const std::vector<Press> presses{
      {{"play"}, "XAto", 0}, {{}, "XAto", 1},       {{"play"}, "XAto", 2},
      {{"stop"}, "XMae", 1}, {{"play"}, "XAto", 2}, {{"stop"}, "XMae", 1},
  };
  for (std::size_t i = 0; i < presses.size(); ++i) {
    SCOPED_TRACE(i + 1);
    // Clearing per round makes an empty events list mean that this press neither started nor
    // stopped anything.
    h.clear_sounds();
    press(x);
    EXPECT_EQ(events_of(x), presses[i].events);
    EXPECT_EQ(picture_name(x), presses[i].picture);
    EXPECT_EQ(songs.player->Mname, "XTag");
    EXPECT_EQ(songs.player->OnajiM, presses[i].onaji);
    EXPECT_EQ(sounding(x), std::string(presses[i].picture) == "XAto");
    // The 10 s tone outlasts these few frames, so a silent X is the result of a press and not of
    // the clip running out.
    h.step(2);
  }
  EXPECT_EQ(x.get<MusicButton>()->anotherScript, songs.player);
}

// The pressed button reaches the earlier one through the recorded tag, keeps that image in BgmBt
// and gives it its own BgmMae. A switch leaves OnajiM at 2, so one more press stops X, whereas
// after a first start from "nai" the second press changes nothing audible.
TEST_F(OwnSoundButtons, MusicButtonSwitchGivesTheOtherButtonThisButtonsIdlePicture) {
  Object x;
  Object y;
  build([&](host::World& w) {
    y = add(w, "Y", -200, &MusicButton::MM);
    x = add(w, "X", 200, &MusicButton::MM);
  });
  press(y);
  ASSERT_TRUE(sounding(y));
  h.clear_sounds();
  press(x);
  EXPECT_EQ(events_of(y), std::vector<std::string>{"stop"});
  EXPECT_EQ(events_of(x), std::vector<std::string>{"play"});
  EXPECT_FALSE(sounding(y));
  EXPECT_EQ(picture_name(y), "XMae") << "X's idle picture, not Y's own";
  EXPECT_EQ(picture_name(x), "XAto");
  EXPECT_EQ(x.get<MusicButton>()->BgmBt.get(), y.get<host::Image>());
  EXPECT_EQ(songs.player->Mname, "XTag");
  EXPECT_EQ(songs.player->OnajiM, 2);
  // The record is (X, 2): the next press of X stops it.
  press(x);
  EXPECT_FALSE(sounding(x));
  EXPECT_EQ(picture_name(x), "XMae");
}

// MusicButton02 needs no count: a start or switch records the tag with MusicOn 1, and a stop puts
// back "nai" and 0. Start and stop therefore alternate from the very first press.
TEST_F(OwnSoundButtons, MusicButton02StartsSwitchesAndStops) {
  Object x;
  Object y;
  build([&](host::World& w) {
    y = add(w, "Y", -200, &MusicButton02::MM3);
    x = add(w, "X", 200, &MusicButton02::MM3);
  });
  press(y);
  EXPECT_TRUE(sounding(y));
  EXPECT_EQ(picture_name(y), "YAto");
  EXPECT_EQ(songs.player->Mname, "YTag");
  EXPECT_EQ(songs.player->MusicOn, 1);

  h.clear_sounds();
  press(x);
  EXPECT_EQ(events_of(y), std::vector<std::string>{"stop"});
  EXPECT_EQ(events_of(x), std::vector<std::string>{"play"});
  EXPECT_EQ(picture_name(y), "XMae") << "X's idle picture, not Y's own";
  EXPECT_EQ(picture_name(x), "XAto");
  EXPECT_EQ(x.get<MusicButton02>()->BgmBt.get(), y.get<host::Image>());
  EXPECT_EQ(songs.player->Mname, "XTag");
  EXPECT_EQ(songs.player->MusicOn, 1);

  press(x);
  EXPECT_FALSE(sounding(x));
  EXPECT_EQ(picture_name(x), "XMae");
  EXPECT_EQ(songs.player->Mname, "nai");
  EXPECT_EQ(songs.player->MusicOn, 0);
}

TEST_F(OwnSoundButtons, MusicButton02AfterItsSoundEndedFirstPressOnlyStops) {
  Object x;
  build([&](host::World& w) { x = add(w, "X", 0, &MusicButton02::MM3); });
  // Replaced after the build because add() installs a 10 s tone; 0.1 s runs out within the ten
  // steps below.
  x.get<host::AudioSource>()->clip = host::make_tone("XShort", 0.1, 330);
  press(x);
  h.step(10);
  ASSERT_FALSE(sounding(x));
  EXPECT_EQ(picture_name(x), "XAto") << "nothing notices the end of an own-sound button";
  h.clear_sounds();
  // The record still says ("XTag", 1), so this press takes the stop path and logs a stop although
  // the source is already silent. It takes one more press to hear X again.
  press(x);
  EXPECT_EQ(events_of(x), std::vector<std::string>{"stop"});
  EXPECT_EQ(picture_name(x), "XMae");
  press(x);
  // The log was not cleared between the two presses, so it holds both events.
  EXPECT_EQ(events_of(x), (std::vector<std::string>{"stop", "play"}));
  EXPECT_EQ(picture_name(x), "XAto");
}

TEST_F(OwnSoundButtons, MusicButton02RecordOnWithoutItsFlagDoesNothing) {
  Object x;
  build([&](host::World& w) { x = add(w, "X", 0, &MusicButton02::MM3); });
  // Covers the button's own tag and a foreign one. A name other than "nai" blocks a fresh start,
  // and MusicOn 0 blocks both the stop and the switch.
  for (const char* name : {"XTag", "Other"}) {
    songs.player->Mname = name;
    songs.player->MusicOn = 0;
    press(x);
    EXPECT_TRUE(events_of(x).empty());
    EXPECT_EQ(picture_name(x), "XMae");
    EXPECT_EQ(songs.player->Mname, name);
  }
}

TEST_F(OwnSoundButtons, MM2OnlyLooksThePlayerUp) {
  Object x;
  build([&](host::World& w) { x = add(w, "X", 0, &MusicButton02::MM2); });
  press(x);
  EXPECT_EQ(x.get<MusicButton02>()->anotherScript, songs.player);
  EXPECT_TRUE(h.sounds().empty());
  EXPECT_EQ(picture_name(x), "XMae");
  // These are the values of an untouched player, the state from which the first press in the other
  // tests starts.
  EXPECT_EQ(songs.player->Mname, "nai");
  EXPECT_EQ(songs.player->MusicOn, 0);
  EXPECT_EQ(songs.player->OnajiM, 0);
}

TEST_F(OwnSoundButtons, WithoutTheTaggedPlayerNeitherKindDoesAnything) {
  Object a;
  Object b;
  build([&](host::World& w) {
    a = add(w, "A", -200, &MusicButton::MM);
    b = add(w, "B", 200, &MusicButton02::MM3);
  });
  // Retagged after the start step, so this shows that the player is looked up by tag at the press.
  // The songs.player handle still works, which lets the test read the record.
  songs.object.set_tag("Untagged");
  press(a);
  press(b);
  EXPECT_TRUE(h.sounds().empty());
  EXPECT_EQ(picture_name(a), "AMae");
  EXPECT_EQ(picture_name(b), "BMae");
  EXPECT_EQ(songs.player->Mname, "nai");
}

TEST_F(OwnSoundButtons, SwitchFromAButtonThatIsGoneHasNoEffect) {
  // The record names a button no object carries the tag of; both kinds look it up first.
  {
    SCOPED_TRACE("MusicButton");
    Object x;
    build([&](host::World& w) { x = add(w, "X", 0, &MusicButton::MM); });
    songs.player->Mname = "Missing";
    songs.player->OnajiM = 1;
    press(x);
    EXPECT_TRUE(h.sounds().empty());
    EXPECT_EQ(picture_name(x), "XMae");
    EXPECT_EQ(songs.player->Mname, "Missing");
    EXPECT_EQ(songs.player->OnajiM, 1);
  }
  SCOPED_TRACE("MusicButton02");
  h.clear_sounds();
  Object x;
  // This second build points songs at a new player, so the record set for MusicButton does not
  // carry over.
  build([&](host::World& w) { x = add(w, "X", 0, &MusicButton02::MM3); });
  songs.player->Mname = "Missing";
  songs.player->MusicOn = 1;
  press(x);
  EXPECT_TRUE(h.sounds().empty());
  EXPECT_FALSE(sounding(x));
  EXPECT_EQ(picture_name(x), "XMae");
  EXPECT_EQ(songs.player->Mname, "Missing");
  EXPECT_EQ(songs.player->MusicOn, 1);
  // The failed lookup leaves no image in BgmBt, and X has not started its own tone either.
  EXPECT_FALSE(x.get<MusicButton02>()->BgmBt);
}

}  // namespace

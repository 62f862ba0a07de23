#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/audio_source.h"
#include "host/headless.h"

namespace {

using host::Object;

struct SourceScene {
  host::HeadlessHost h;
  Object speaker;
  host::AudioSource* source = nullptr;
  host::ClipRef note = host::make_tone("note", 0.5, 440);
  host::ClipRef song = host::make_tone("song", 1.0, 220);

  SourceScene() {
    h->build([&](host::World& w) {
      speaker = w.create("speaker");
      source = &speaker.add<host::AudioSource>();
      source->clip = song;
    });
  }
};

TEST(AudioSource, PlayingFromStartUntilLastSampleHeard) {
  SourceScene s;
  EXPECT_FALSE(s.source->is_playing());
  s.source->play_one_shot(s.note);
  EXPECT_TRUE(s.source->is_playing()) << "true from the moment the clip is started";
  s.h.step(14);  // 0.467 s
  EXPECT_TRUE(s.source->is_playing());
  s.h.step(2);  // 0.533 s: the half-second clip has been heard
  EXPECT_FALSE(s.source->is_playing());
  ASSERT_EQ(s.h.sounds().size(), 1U);
  EXPECT_EQ(s.h.sounds()[0].source, "speaker");
  EXPECT_EQ(s.h.sounds()[0].clip, "note");
}

// An output that takes no command: a front end that does not have the clip.
class RefusingOutput : public host::AudioOutput {
 public:
  bool push(const host::MixCommand& /*command*/) override { return false; }
  std::uint64_t clock() const override { return 0; }
};

// A sound the output refuses never reads as playing and is reported, whether the front end lacks the clip
// or the mixer's command ring is full (over a thousand sounds asked for in one frame).
TEST(AudioSource, ADroppedSoundIsReportedAndDoesNotReadAsPlaying) {
  for (const bool ring_full : {false, true}) {
    SCOPED_TRACE(ring_full ? "ring full" : "output refuses");
    SourceScene s;
    RefusingOutput refusing;
    Object crowd;
    if (ring_full) {
      crowd = s.h->create("crowd");
      auto& loud = crowd.add<host::AudioSource>();
      for (int i = 0; i < 1024; ++i) {
        loud.play_one_shot(s.note);
      }
      ASSERT_TRUE(loud.is_playing());
    } else {
      s.h->audio().set_output(&refusing);
    }
    s.h.clear_sounds();
    s.source->play();
    EXPECT_FALSE(s.source->is_playing());
    s.source->play_one_shot(s.note);
    EXPECT_FALSE(s.source->is_playing());
    ASSERT_EQ(s.h.sounds().size(), 2U);
    for (const host::SoundEvent& e : s.h.sounds()) {
      EXPECT_EQ(e.kind, host::SoundEvent::Kind::Dropped);
      EXPECT_EQ(e.source, "speaker");
    }
    EXPECT_EQ(s.h.sounds()[0].clip, "song");
    EXPECT_EQ(s.h.sounds()[1].clip, "note");
    EXPECT_TRUE(s.h.clips_started("speaker").empty());
    ASSERT_FALSE(s.h.log_lines().empty());
    EXPECT_NE(s.h.log_lines().back().find("speaker could not start note"), std::string::npos);
    s.h->audio().set_output(nullptr);
  }
}

TEST(AudioSource, StopEndsOneShotsAndPresetAndTheMixerFallsSilent) {
  SourceScene s;
  s.h.capture_audio(true);
  s.source->play();
  s.source->play_one_shot(s.note);
  s.source->play_one_shot(s.note);
  s.h.step();
  EXPECT_EQ(s.h->audio().mixer().active_voices(), 3);
  s.source->stop();
  s.h.step();
  EXPECT_FALSE(s.source->is_playing());
  EXPECT_EQ(s.h->audio().mixer().active_voices(), 0);
  const auto& out = s.h.captured_audio();
  const std::size_t last_frame = out.size() - 2 * host::kRenderQuantum;
  EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(last_frame), out.end(),
                          [](float v) { return v == 0.0F; }));
}

TEST(AudioSource, ReplayingPresetRestartsItWithoutCuttingOneShots) {
  SourceScene s;
  s.source->play_one_shot(s.note);
  s.source->play();
  s.h.step(3);
  s.source->play();
  s.h.step();
  EXPECT_EQ(s.h->audio().mixer().active_voices(), 2) << "one one-shot and one preset";
}

TEST(AudioSource, RemovedSourceTakesItsSoundsWithIt) {
  SourceScene s;
  s.source->play_one_shot(s.note);
  s.h.step();
  s.h->destroy(s.speaker);
  s.h.step(2);
  EXPECT_EQ(s.h->audio().mixer().active_voices(), 0);
}

TEST(AudioSource, PressBetweenFramesSoundsInTheNextQuantum) {
  SourceScene s;
  s.h.capture_audio(true);
  s.h.step(2);
  const std::size_t before = s.h.captured_audio().size();
  s.source->play_one_shot(s.note);
  s.h.step();
  const auto& out = s.h.captured_audio();
  ASSERT_GT(out.size(), before);
  EXPECT_NE(out[before], 0.0F) << "the first frame rendered after the press carries the note";
}

// A one-shot scheduled ahead starts at its clock to the sample (what the sound event says and what is
// heard), keeps the source playing until its last sample, and goes when its source goes; a past clock
// plays at once.
TEST(AudioSource, OneShotAtAClockStartsOnThatSample) {
  SourceScene s;
  s.h.capture_audio(true);
  s.h.step(2);
  const std::uint64_t now = s.h->audio().clock();
  const std::uint64_t at = now + 2000;  // inside the frame after next, not on a quantum edge
  s.source->play_one_shot_at(s.note, at);
  EXPECT_TRUE(s.source->is_playing());
  ASSERT_EQ(s.h.sounds().size(), 1U);
  EXPECT_EQ(s.h.sounds()[0].clock, at);
  s.h.step(3);
  const auto& out = s.h.captured_audio();
  ASSERT_GT(out.size(), 2 * (at + 1));
  EXPECT_EQ(out[2 * (at - 1)], 0.0F);
  // Heard through the master gain, 6 dB below full scale.
  EXPECT_FLOAT_EQ(out[2 * at], s.note->sample(0) * 0.5F);
  s.h.step(12);  // 0.5 s after the request the note still sounds: it started 2000 frames late
  EXPECT_TRUE(s.source->is_playing());
  s.h.step(2);
  EXPECT_FALSE(s.source->is_playing());

  s.source->play_one_shot_at(s.note, 5);
  EXPECT_EQ(s.h.sounds().back().clock, s.h->audio().clock()) << "a past clock plays at once";

  s.source->play_one_shot_at(s.note, s.h->audio().clock() + 48000);
  s.h.step();
  s.h->destroy(s.speaker);
  s.h.step(40);
  EXPECT_EQ(s.h->audio().mixer().active_voices(), 0) << "a waiting note goes with its source";
}

// The audio system keeps a played clip only while a voice may read it: the caller may drop its handle at
// once, the clip still sounds to its end, and then nothing holds it.
TEST(AudioSource, APlayedClipLivesUntilItsVoiceEndsAndNoLonger) {
  SourceScene s;
  std::weak_ptr<const host::AudioClip> watched;
  {
    host::ClipRef note = host::make_tone("short", 0.5, 440);
    watched = note;
    s.source->play_one_shot(note);
  }
  s.h.step(12);  // 0.4 s: still sounding
  ASSERT_FALSE(watched.expired()) << "a voice still plays the clip";
  EXPECT_EQ(s.h->audio().mixer().active_voices(), 1);
  s.h.step(60);  // 2.4 s: long past the end and the hold's margin
  EXPECT_TRUE(watched.expired()) << "an ended clip nobody else holds is freed";
  EXPECT_EQ(s.h->audio().held_clips(), 0U);

  // A clip started ahead of time is held from its scheduled start, not from the request.
  {
    host::ClipRef late = host::make_tone("late", 0.5, 440);
    watched = late;
    s.source->play_one_shot_at(late, s.h->audio().clock() + 3 * 48000);
  }
  s.h.step(90);  // 3 s: not yet begun
  EXPECT_FALSE(watched.expired());
  s.h.step(75);  // 5.5 s: begun at 3 s, ended at 3.5 s, margin passed
  EXPECT_TRUE(watched.expired());
}

// A clip read on play: the source plays exactly the samples read for it, the read samples live only while
// they sound, a later play reads them again, and a read that fails drops the sound.
TEST(AudioSource, AClipReadOnPlaySoundsItsSamplesOnlyWhileItPlays) {
  std::weak_ptr<const host::AudioClip> body;
  int reads = 0;
  bool readable = true;
  auto song = std::make_shared<host::AudioClip>();
  song->name = "song";
  song->external_frames = 24000;  // 0.5 s, the length the read returns
  song->read_on_play = [&]() -> host::ClipRef {
    if (!readable) {
      return nullptr;
    }
    if (host::ClipRef held = body.lock()) {
      return held;
    }
    ++reads;
    host::ClipRef fresh = host::make_tone("song", 0.5, 440);
    body = fresh;
    return fresh;
  };

  SourceScene read_on_play;
  SourceScene direct;
  read_on_play.h.capture_audio(true);
  direct.h.capture_audio(true);
  read_on_play.source->play_one_shot(song);
  direct.source->play_one_shot(host::make_tone("song", 0.5, 440));
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(read_on_play.source->is_playing());
  read_on_play.h.step(20);
  direct.h.step(20);
  ASSERT_FALSE(read_on_play.h.captured_audio().empty());
  EXPECT_EQ(read_on_play.h.captured_audio(), direct.h.captured_audio()) << "the read samples, unchanged";
  EXPECT_FALSE(read_on_play.source->is_playing()) << "over after its 0.5 s, as the length said";
  read_on_play.h.step(50);  // past the hold's margin
  EXPECT_TRUE(body.expired()) << "the samples are freed once they have sounded";
  EXPECT_TRUE(song->pcm.empty()) << "the handle itself never holds them";

  read_on_play.source->play_one_shot(song);
  read_on_play.source->play_one_shot(song);
  EXPECT_EQ(reads, 2) << "read again after they were freed, once for two plays at a time";
  read_on_play.h.step(70);

  readable = false;
  read_on_play.h.clear_sounds();
  read_on_play.source->play_one_shot(song);
  EXPECT_FALSE(read_on_play.source->is_playing());
  ASSERT_EQ(read_on_play.h.sounds().size(), 1U);
  EXPECT_EQ(read_on_play.h.sounds()[0].kind, host::SoundEvent::Kind::Dropped);
}

}  // namespace

namespace {

// The front end lost its voices (its audio thread was made again): what sounded then is over at once, a
// sound started afterwards plays its whole length, and a later cut ends that one too.
TEST(AudioSource, VoicesCutByTheFrontEndReadAsOver) {
  SourceScene s;
  s.source->play();
  s.source->play_one_shot(s.note);
  s.h.step(3);
  ASSERT_TRUE(s.source->is_playing());
  s.h->audio().voices_cut();
  EXPECT_FALSE(s.source->is_playing()) << "the song and the note went with the old voices";
  s.h.step(3);
  EXPECT_FALSE(s.source->is_playing());

  s.source->play_one_shot(s.note);
  EXPECT_TRUE(s.source->is_playing());
  s.h.step(14);
  EXPECT_TRUE(s.source->is_playing()) << "a note after the cut runs its own length, not the old song's";
  s.h.step(2);
  EXPECT_FALSE(s.source->is_playing());

  s.source->play();
  s.h->audio().voices_cut();
  EXPECT_FALSE(s.source->is_playing());
}

}  // namespace

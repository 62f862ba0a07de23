/*
 * Records four notes on a keyboard screen, plays the take back while capturing the mixer, and
 * compares that capture with an offline render of the same take. The capture is first lined up
 * with the render through the clock of the first note's Play event, then compared by exact float
 * equality. The rendered samples are finally written as a WAV, whose header fields and sample
 * bytes are read back.
 */
#include "design/take_render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "design/toolkit.h"
#include "host/headless.h"
#include "keyboard/key_table.h"
#include "shell/kept_data.h"

namespace {

const design::ClipSource& tones() {
  static const design::ClipSource source = design::synthetic_clips();
  return source;
}

void press(host::HeadlessHost& h, std::string_view note) {
  const KeyInfo* k = find_key_by_note(note);
  ASSERT_NE(k, nullptr);
  // Black and white keys are touched at different heights, and the tag check proves the touch
  // landed on the intended key. The finger stays down until the caller releases it.
  EXPECT_EQ(h.press_at({design::key_column(*k), design::is_black(*k) ? -1.0F : -4.5F}).tag(), k->tag);
}

std::uint32_t u32_at(const kept::Bytes& b, std::size_t at) {
  // Little-endian: bytes 80 BB 00 00 give 0xBB80, 48000. The top byte is widened to unsigned
  // before its shift, since 0x80 or more shifted by 24 would overflow an int.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The sent sound is the sound the child hears: a take played on its screen, captured from the mixer from
// its first note's first sample, is sample for sample the rendered take, and the WAV holds those samples.
TEST(TakeRender, TheWavIsSampleForSampleWhatTheMixerPlays) {
  host::HeadlessHost h;
  design::install(h.world(), tones());
  ASSERT_TRUE(h->load_scene_now("SceneA3"));  // the organ
  h.step();
  h.tap(h->find_by_name("TakeRecord"));
  // The waits grow 2, 5, 8, 11 steps, so the notes are unevenly spaced and a timing error cannot
  // hide in a regular beat.
  int gap = 2;
  for (const char* note : {"C3", "E3", "G3", "C4"}) {
    h.step(gap);
    press(h, note);
    h.step(4);
    h.release();
    gap += 3;
  }
  h.tap(h->find_by_name("TakeRecord"));
  h.step(200);  // silence
  // A voice still ringing from the recording would be mixed into the capture and break the
  // comparison.
  ASSERT_EQ(h->audio().mixer().active_voices(), 0);
  h.capture_audio(true);
  const std::uint64_t from = h->audio().clock();
  // Play events before this index belong to the recording, so the search below starts here.
  const std::size_t mark = h.sounds().size();
  h.tap(h->find_by_name("TakePlay"));
  h.step(400);
  ASSERT_EQ(h->audio().mixer().active_voices(), 0) << "every note has died away";
  std::uint64_t first = 0;
  for (std::size_t i = mark; i < h.sounds().size(); ++i) {
    if (h.sounds()[i].kind == host::SoundEvent::Kind::Play) {
      first = h.sounds()[i].clock;
      break;
    }
  }
  ASSERT_GT(first, from);
  const std::vector<float>& live = h.captured_audio();
  // Clock counts frames and the capture interleaves two channels: a first note 100 frames in skips
  // 200 floats.
  const std::size_t skip = 2 * static_cast<std::size_t>(first - from);

  const KeptTake& take = KeptData::of(h.world()).shelf().takes().front();
  const design::TakeSound sound = design::render_take(take, tones());
  ASSERT_GT(sound.samples.size(), 2U * 48000 / 2) << "half a second at least";
  ASSERT_GE(live.size(), skip + sound.samples.size());
  EXPECT_NE(sound.samples[0], 0.0F) << "it starts on the first note's first sample";
  std::size_t differ = 0;
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    differ += sound.samples[i] != live[skip + i] ? 1 : 0;
  }
  EXPECT_EQ(differ, 0U) << "of " << sound.samples.size();
  for (std::size_t i = skip + sound.samples.size(); i < live.size(); ++i) {
    ASSERT_EQ(live[i], 0.0F) << "the render stops only once all is silent";
  }

  const kept::Bytes wav = design::wav_file(sound);
  ASSERT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(wav[20] | (wav[21] << 8), 3) << "IEEE float";
  EXPECT_EQ(wav[22] | (wav[23] << 8), 2);
  EXPECT_EQ(u32_at(wav, 24), 48000U);
  EXPECT_EQ(wav[34] | (wav[35] << 8), 32);
  EXPECT_EQ(u32_at(wav, 4), wav.size() - 8);
  // RIFF header 12, fmt chunk 8 + 18, fact chunk 8 + 4: the data chunk starts at byte 50 and its
  // samples at 58.
  const std::size_t data = 12 + 8 + 18 + 8 + 4;
  ASSERT_EQ(std::string(wav.begin() + data, wav.begin() + data + 4), "data");
  ASSERT_EQ(u32_at(wav, data + 4), sound.samples.size() * 4);
  std::vector<float> back(sound.samples.size());
  std::memcpy(back.data(), wav.data() + data + 8, back.size() * 4);
  EXPECT_EQ(back, sound.samples);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/options.h"
#include "app/desktop/volume_cap.h"
#include "design/install.h"
#include "host/headless.h"
#include "host/mixer.h"

namespace {

// The parent's --volume is a cap: the parents' panel chooses a step under it and never raises the master
// gain past it. The mixer's default master gain is 0.5 (6 dB of headroom); the panel's steps are 100, 70,
// 50 and 35 percent of it.
struct Case {
  const char* volume;  // the command line's --volume
  const char* button;  // a step of the parents' panel
  float gain;          // the mixer's master gain after both
};

class VolumeOption : public ::testing::TestWithParam<Case> {};

TEST_P(VolumeOption, ThePanelStaysUnderTheCommandLinesCap) {
  std::vector<std::string> args{"starkeys", "--volume", GetParam().volume};
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  std::string error;
  const auto options = desktop::parse_options(static_cast<int>(argv.size()), argv.data(), error);
  ASSERT_TRUE(options) << error;

  host::HeadlessHost h;
  static const design::ClipSource tones = design::synthetic_clips();
  design::install(h.world(), tones);
  desktop::set_volume_cap(h.world(), options->volume);
  ASSERT_TRUE(h->load_scene_now("SceneA1"));
  h.step(2);
  const float at_start = h->audio().mixer().master_gain();

  // The panel opens after a 3-second hold of its button.
  h.press(h->find_by_name("ParentButton"));
  h.step(95);
  h.release();
  h.step();
  ASSERT_TRUE(h->find_by_name("ParentPanel"));
  h.tap(h->find_by_name(GetParam().button));
  h.step();
  EXPECT_FLOAT_EQ(h->audio().mixer().master_gain(), GetParam().gain);
  EXPECT_LE(h->audio().mixer().master_gain(), at_start);
}

INSTANTIATE_TEST_SUITE_P(Steps, VolumeOption,
                         ::testing::Values(Case{"30", "Volume100", 0.15F}, Case{"30", "Volume35", 0.15F},
                                           Case{"60", "Volume100", 0.3F}, Case{"60", "Volume70", 0.3F},
                                           Case{"60", "Volume50", 0.25F}, Case{"60", "Volume35", 0.175F},
                                           Case{"100", "Volume70", 0.35F}, Case{"0", "Volume100", 0.0F}),
                         [](const auto& info) {
                           return std::string("volume") + info.param.volume + "_" + info.param.button;
                         });

}  // namespace

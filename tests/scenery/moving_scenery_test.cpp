#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "host/headless.h"
#include "host/world.h"
#include "scenery/r_car_sc.h"

namespace {

using host::Object;

// Counts the "OnScrollEND" messages that reach the car's object.
class ScrollEndCounter : public host::Behaviour<ScrollEndCounter> {
 public:
  int count = 0;

 protected:
  void on_message(std::string_view name) override {
    if (name == "OnScrollEND") {
      ++count;
    }
  }
};

struct CarScene {
  host::HeadlessHost h;
  Object car;
  R_Car_SC* drive = nullptr;
  ScrollEndCounter* ends = nullptr;

  CarScene(host::Vec3 start, float speed, float end, bool listener = true) {
    h.set_seed(7);
    h->build([&](host::World& w) {
      car = w.create("Car");
      car.set_position(start);
      drive = &car.add<R_Car_SC>();
      drive->R_speed = speed;
      drive->R_endPosition = end;
      drive->R_startPosition = 5;  // never read: the restart x is fixed
      if (listener) {
        ends = &car.add<ScrollEndCounter>();
      }
    });
  }
  host::Vec3 at() const { return car.position(); }
};

bool is_lane(float y) { return y == 2.8F || y == 1.0F || y == -1.0F || y == -2.8F; }

TEST(ScrollingCar, WrapsInTheFrameThatReachesTheEnd) {
  CarScene s({9.95F, 0.5F, 0}, 1.0F, 10.0F);
  s.h.step();
  EXPECT_NEAR(s.at().x, 9.95 + 1.0 / 30, 1e-4);
  EXPECT_FLOAT_EQ(s.at().y, 0.5F);
  EXPECT_EQ(s.ends->count, 0);
  s.h.step();
  EXPECT_FLOAT_EQ(s.at().x, -36.0F);
  EXPECT_TRUE(is_lane(s.at().y)) << s.at().y;
  EXPECT_FLOAT_EQ(s.drive->R_Y, s.at().y);
  EXPECT_FLOAT_EQ(s.at().z, 0.0F);
  EXPECT_EQ(s.ends->count, 1);
  // The next lap drives on from the restart.
  s.h.step();
  EXPECT_NEAR(s.at().x, -36.0 + 1.0 / 30, 1e-4);
  EXPECT_EQ(s.ends->count, 1);
}

TEST(ScrollingCar, PlacedAtOrBeyondTheEndWrapsInItsFirstFrame) {
  for (const float x : {10.0F, 12.0F, 500.0F}) {
    SCOPED_TRACE(x);
    CarScene s({x, 0, 0}, 0.0F, 10.0F);
    s.h.step();
    EXPECT_FLOAT_EQ(s.at().x, -36.0F);
    EXPECT_EQ(s.ends->count, 1);
  }
}

TEST(ScrollingCar, WrapsWithoutAnyReceiverOfTheMessage) {
  CarScene s({20, 0, 0}, 1.0F, 10.0F, /*listener=*/false);
  s.h.step();
  EXPECT_FLOAT_EQ(s.at().x, -36.0F);
}

TEST(ScrollingCar, NegativeSpeedDrivesLeftAndNeverWraps) {
  CarScene s({0, 1, 0}, -3.0F, 10.0F);
  s.h.step(300);
  EXPECT_NEAR(s.at().x, -30.0, 1e-3);
  EXPECT_FLOAT_EQ(s.at().y, 1.0F);
  EXPECT_EQ(s.ends->count, 0);
}

TEST(ScrollingCar, DrivesAlongItsOwnAxisScaledByFrameTime) {
  // Turned a quarter to the left, the car climbs instead.
  CarScene s({0, 0, 0}, 2.0F, 10.0F);
  s.car.rotate({0, 0, 90});
  s.h.step(15);
  EXPECT_NEAR(s.at().x, 0.0, 1e-4);
  EXPECT_NEAR(s.at().y, 1.0, 1e-4);
  // Half a second in one long frame covers the same distance as fifteen short ones.
  s.h.step(1, 0.5);
  EXPECT_NEAR(s.at().y, 2.0, 1e-4);
}

TEST(ScrollingCar, ManyWrapsUseAllFourLanesAndNoOtherHeight) {
  // Fast enough to wrap in every frame: from -36 one frame reaches x = 14.
  CarScene s({0, 0, 0}, 1500.0F, 10.0F);
  std::set<float> lanes;
  const int kFrames = 400;
  for (int i = 0; i < kFrames; ++i) {
    s.h.step();
    ASSERT_FLOAT_EQ(s.at().x, -36.0F);
    ASSERT_TRUE(is_lane(s.at().y)) << s.at().y;
    ASSERT_FLOAT_EQ(s.drive->R_Y, s.at().y);
    lanes.insert(s.at().y);
  }
  EXPECT_EQ(lanes, (std::set<float>{2.8F, 1.0F, -1.0F, -2.8F}));
  EXPECT_EQ(s.ends->count, kFrames);
}

TEST(FrameCounter, CountsFromOneUpToEightyAndStays) {
  host::HeadlessHost h;
  StarE01* counter = nullptr;
  h->build([&](host::World& w) { counter = &w.create("Star").add<StarE01>(); });
  EXPECT_EQ(counter->ax, 0);
  h.step();  // start sets 1, the first frame step counts on
  EXPECT_EQ(counter->ax, 2);
  h.step(78);
  EXPECT_EQ(counter->ax, 80);
  h.step(50);
  EXPECT_EQ(counter->ax, 80);
}

}  // namespace

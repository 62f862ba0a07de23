/*
 * Drives a headless host frame by frame to pin down the app state that SceneMove::live returns for
 * a world: which fields its start step resets, how it outlives scene loads, and that a fresh host
 * begins without one. Values are written straight into the live state and read back after
 * stepping. Building creates the object at once, but its start step waits for the first frame, so
 * reads before and after step() differ.
 */
#include <gtest/gtest.h>

#include "host/headless.h"
#include "shell/scene_move.h"

namespace {

// Writes into the app state when it starts, as the language screen does on its first frame.
class EarlyWriter : public host::Behaviour<EarlyWriter> {
 protected:
  void start() override {
    if (SceneMove* s = SceneMove::live(world())) {
      // Lang goes from 3 to 1 and L_no from 205 to 1 once the app state starts, while New_Lang 4,
      // L_flag 1 and CM_count 9 must come through.
      s->New_Lang = 4;
      s->L_flag = 1;
      s->Lmode = 2;
      s->L_no = 205;
      s->EL_count = 7;
      s->Panel_On = 0;
      s->Lang = 3;
      s->CM_count = 9;
    }
  }
};

TEST(AppState, StartSetsThirtyFpsAndFiveFieldsButKeepsLanguageAndFlag) {
  host::HeadlessHost h;
  EXPECT_EQ(SceneMove::live(h.world()), nullptr);
  h->build([](host::World& w) {
    w.create("Writer").add<EarlyWriter>();  // created first: starts before the app state
    w.create("AppState").add<SceneMove>();
  });
  ASSERT_NE(SceneMove::live(h.world()), nullptr);
  EXPECT_EQ(SceneMove::live(h.world())->New_Lang, 0);
  EXPECT_EQ(SceneMove::live(h.world())->L_flag, 0);
  h.step();
  const SceneMove& s = *SceneMove::live(h.world());
  EXPECT_EQ(h->target_frame_rate(), 30);
  EXPECT_EQ(s.Lang, 1);
  EXPECT_EQ(s.Panel_On, 1);
  EXPECT_EQ(s.Lmode, 1);
  EXPECT_EQ(s.L_no, 1);
  EXPECT_EQ(s.EL_count, 1);
  EXPECT_EQ(s.CM_count, 9);
  EXPECT_EQ(s.New_Lang, 4);
  EXPECT_EQ(s.L_flag, 1);
}

TEST(AppState, SurvivesLoadsAndATwinInALaterSceneDisappearsLeavingTheValues) {
  host::HeadlessHost h;
  h->register_scene("First", [](host::World& w) {
    w.create("AppState").add<SceneMove>();
    w.create("FirstOnly");
  });
  h->register_scene("Second", [](host::World& w) {
    w.create("Twin").add<SceneMove>();
    w.create("SecondOnly");
  });
  ASSERT_TRUE(h->load_scene_now("First"));
  h.step();
  SceneMove* live = SceneMove::live(h.world());
  ASSERT_NE(live, nullptr);
  live->New_Lang = 2;
  live->L_flag = 1;
  live->Panel_On = 0;
  live->Lmode = 2;
  live->L_no = 207;
  live->EL_count = 12;

  // The second round loads the scene it is already in, so a fresh twin is built and has to vanish
  // again.
  for (int load = 0; load < 2; ++load) {
    h->load_scene("Second");
    h.step();  // the load happens at the end of this frame
    EXPECT_TRUE(h->find_by_name("SecondOnly"));
    EXPECT_FALSE(h->find_by_name("FirstOnly"));
    EXPECT_FALSE(h->find_by_name("Twin"));
    h.step(2);
    ASSERT_EQ(SceneMove::live(h.world()), live);
    EXPECT_TRUE(h->find_by_name("AppState"));
    EXPECT_FALSE(h->find_by_name("Twin"));
    EXPECT_EQ(h->find_component<SceneMove>(), live);
    EXPECT_EQ(live->New_Lang, 2);
    EXPECT_EQ(live->L_flag, 1);
    EXPECT_EQ(live->Panel_On, 0);
    EXPECT_EQ(live->Lmode, 2);
    EXPECT_EQ(live->L_no, 207);
    EXPECT_EQ(live->EL_count, 12);
  }
}

TEST(AppState, EveryRunStartsEmpty) {
  {
    // The first host is destroyed at the end of this block, so a live pointer kept beyond its
    // world would show up below.
    host::HeadlessHost h;
    h->build([](host::World& w) { w.create("AppState").add<SceneMove>(); });
    ASSERT_NE(SceneMove::live(h.world()), nullptr);
  }
  host::HeadlessHost next;
  EXPECT_EQ(SceneMove::live(next.world()), nullptr);
}

}  // namespace

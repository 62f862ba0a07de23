/*
 * Drives a world frame by frame from test code and checks the order in which it calls objects and
 * when its changes become visible. Each test has its own HeadlessHost, fills its world through
 * build, then moves it on with step, presses or slides. Where order matters, Probe writes what it
 * receives into a journal shared by the objects of that test, and the whole list is compared, so
 * an extra call fails as surely as a missing one. Destroying an object and load_scene wait for the
 * end of a frame, so a step comes before their results are checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/collider.h"
#include "host/headless.h"
#include "host/ui.h"
#include "host/world.h"

namespace {

using host::Object;

// Records every step it receives, in order, into a shared journal.
class Probe : public host::Behaviour<Probe> {
 public:
  // Both arguments may be left out: with no journal, note does nothing, and the probe serves only
  // for its contacts, its message count or its mere presence as a component.
  explicit Probe(std::vector<std::string>* journal = nullptr, std::string label = "")
      : journal_(journal), label_(std::move(label)) {}
  void note(const std::string& what) const {
    if (journal_ != nullptr) {
      journal_->push_back(label_ + ":" + what);
    }
  }
  void Pressed() { note("press"); }
  void Released() { note("release"); }
  int messages = 0;
  std::vector<Object> contacts;
  // Runs after the "update" entry is written, so whatever it causes within the frame lands later
  // in the journal: "spawner:update" comes before "clone:awake".
  std::function<void(Probe&)> on_update;

 protected:
  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void update() override {
    note("update");
    if (on_update) {
      on_update(*this);
    }
  }
  void on_trigger_enter(Object other) override {
    contacts.push_back(other);
    note("trigger");
  }
  // Messages are counted, not journalled, and names other than "Ping" are ignored.
  void on_message(std::string_view name) override {
    if (name == "Ping") {
      ++messages;
    }
  }

 private:
  // Borrowed, not owned. The tests declare the journal after the host, so it is destroyed before
  // the host is: nothing that runs while a world is torn down, such as a destructor here, may call
  // note.
  std::vector<std::string>* journal_;
  std::string label_;
};

// The centre is set as a world position even under a parent. Nothing is wired here: a caller that
// wants the object itself to take presses calls on_press, and one left unwired stands for a label
// whose presses go to an ancestor.
Object make_button(host::World& w, const std::string& name, host::Vec2 centre, host::Vec2 size,
                   Object parent = {}) {
  Object o = w.create(name, parent);
  o.set_position({centre.x, centre.y, 0});
  auto& rect = o.add<host::LayoutRect>();
  rect.size = size;
  o.add<host::Image>();
  return o;
}

TEST(WorldFrames, AwakeAtCreationStartBeforeFirstUpdateThenUpdatesInCreationOrder) {
  host::HeadlessHost h;
  std::vector<std::string> j;
  h->build([&](host::World& w) {
    w.create("a").add<Probe>(&j, "a");
    w.create("b").add<Probe>(&j, "b");
    // Comes first in the expected list: components added inside build are awakened only once the
    // callback has returned, in creation order.
    j.push_back("built");
  });
  EXPECT_EQ(j, (std::vector<std::string>{"built", "a:awake", "b:awake"}));
  j.clear();
  h.step(2);
  EXPECT_EQ(j,
            (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update", "a:update", "b:update"}));
}

// The template's own probe carries the label "clone" too, so if the template were stepped like a
// live object, extra "clone" entries would break the comparison.
TEST(WorldFrames, CloneMadeDuringFrameStartsNextFrameAndInactiveObjectsWait) {
  host::HeadlessHost h;
  std::vector<std::string> j;
  Object tmpl;
  Object sleeper;
  h->build([&](host::World& w) {
    tmpl = w.create_template("tmpl");
    tmpl.add<Probe>(&j, "clone");
    auto& spawner = w.create("spawner").add<Probe>(&j, "spawner");
    spawner.on_update = [&](Probe& p) {
      // The first step is frame 1, so only one clone is made. Without this check the second step
      // would add another "clone:awake".
      if (p.world().frame() == 1) {
        p.world().clone(tmpl);
      }
    };
    sleeper = w.create("sleeper");
    // Switched off before the probe is added, so the first step finds the sleeper inactive and
    // calls neither start nor update on it.
    sleeper.set_active(false);
    sleeper.add<Probe>(&j, "sleeper");
  });
  j.clear();
  h.step();
  EXPECT_EQ(j, (std::vector<std::string>{"spawner:start", "spawner:update", "clone:awake"}));
  j.clear();
  sleeper.set_active(true);
  h.step();
  // Both starts come before any update, and the updates follow creation order: the clone is last
  // because it was made during a frame, after the sleeper.
  EXPECT_EQ(j, (std::vector<std::string>{"sleeper:start", "clone:start", "spawner:update", "sleeper:update",
                                         "clone:update"}));
}

TEST(WorldRemoval, DestroyTakesEffectAtEndOfFrameAndHandlesGoEmpty) {
  host::HeadlessHost h;
  std::vector<std::string> j;
  Object victim;
  host::Ref<Probe> ref;
  h->build([&](host::World& w) {
    victim = w.create("victim");
    Object child = w.create("child", victim);
    child.add<Probe>(&j, "child");
    ref = &victim.add<Probe>(&j, "victim");
    auto& killer = w.create("killer").add<Probe>(&j, "killer");
    // Runs again in the second step, when victim is already an empty handle; destroying an empty
    // handle must do nothing, as the lone "killer:update" shows.
    killer.on_update = [&](Probe& p) { p.world().destroy(victim); };
  });
  h.step();
  // Removed at the end of the frame: handles empty, lookups miss, no further steps.
  EXPECT_FALSE(victim);
  EXPECT_FALSE(ref);
  // The child was never destroyed by name: it goes because its parent does.
  EXPECT_FALSE(h->find_by_name("child"));
  j.clear();
  h.step();
  EXPECT_EQ(j, (std::vector<std::string>{"killer:update"}));
}

TEST(WorldRemoval, SingleComponentRemovedObjectStays) {
  host::HeadlessHost h;
  Object o;
  host::Ref<Probe> probe;
  h->build([&](host::World& w) {
    o = w.create("o");
    probe = &o.add<Probe>();
    o.add<host::Image>();
  });
  // Takes the component, not the object, so the image and the object itself must outlive it.
  h->destroy(probe.get());
  EXPECT_TRUE(probe) << "still there until the end of the frame";
  h.step();
  EXPECT_FALSE(probe);
  EXPECT_TRUE(o);
  EXPECT_NE(o.get<host::Image>(), nullptr);
}

TEST(WorldLookups, InactiveAndTemplatesAreSkipped) {
  host::HeadlessHost h;
  Object parent;
  h->build([&](host::World& w) {
    parent = w.create("parent");
    Object hidden = w.create("hidden", parent);
    hidden.set_tag("T");
    hidden.add<Probe>();
    // Only the parent is switched off. The child stays active in its own right, yet lookups by
    // name, tag and type must skip it because an ancestor is inactive.
    parent.set_active(false);
    Object tmpl = w.create_template("tmpl");
    tmpl.set_tag("T");
    tmpl.add<Probe>();
  });
  EXPECT_FALSE(h->find_by_name("hidden"));
  // Two objects carry this tag, one under an inactive parent and one a template, so an empty
  // result shows that both are skipped.
  EXPECT_FALSE(h->find_by_tag("T"));
  EXPECT_FALSE(h->find_by_name("tmpl"));
  EXPECT_EQ(h->find_component<Probe>(), nullptr);
  EXPECT_FALSE(h->find_by_name("parent"));
  parent.set_active(true);
  EXPECT_TRUE(h->find_by_tag("T"));
  EXPECT_NE(h->find_component<Probe>(), nullptr);
}

TEST(WorldClone, KeepsLocalPlacementUnderParentAndCopiesChildren) {
  host::HeadlessHost h;
  Object canvas;
  Object tmpl;
  h->build([&](host::World& w) {
    canvas = w.create("Canvas");
    canvas.set_local_scale({0.01F, 0.01F, 1});
    canvas.set_position({1, 2, 0});
    tmpl = w.create_template("shot");
    tmpl.set_local_position({50, 0, 0});
    tmpl.set_local_scale({2, 2, 1});
    w.create("spark", tmpl).add<Probe>();
  });
  Object c = h->clone(tmpl, canvas);
  EXPECT_FLOAT_EQ(c.local_position().x, 50);
  // The canvas is at x = 1 with scale 0.01, so local 50 lands at 1 + 50 * 0.01 = 1.5. The clone
  // keeps its local numbers, not the template's world position.
  EXPECT_FLOAT_EQ(c.position().x, 1.5F);
  EXPECT_FLOAT_EQ(c.position().y, 2.0F);
  ASSERT_EQ(c.children().size(), 1U);
  EXPECT_NE(c.children()[0].get<Probe>(), nullptr);
  c.set_position({0, 0, 0});
  // The same sum backwards: world 0 is (0 - 1) / 0.01 = -100 in the canvas's units. The division
  // by a small scale magnifies rounding, hence the wider tolerance.
  EXPECT_NEAR(c.local_position().x, -100, 1e-3);
}

TEST(WorldScenes, LoadAtEndOfFrameKeepsKeptObjectsAndNotifiesAfterObjectsExist) {
  host::HeadlessHost h;
  std::vector<std::string> j;
  h->register_scene("One", [&](host::World& w) {
    Object keeper = w.create("keeper");
    w.keep_across_loads(keeper);
    w.create("one-only");
  });
  h->register_scene("Two", [&](host::World& w) { w.create("two-only").add<Probe>(&j, "two"); });
  ASSERT_TRUE(h->load_scene_now("One"));
  // Declared before the handler is added because the handler captures it by reference, and reads
  // it only when a scene loads, by which time it holds the real id.
  host::World::ListenerId id = 0;
  id = h->add_scene_loaded([&](const host::SceneLoaded& s) {
    j.push_back("loaded " + s.name + (h->find_by_name("two-only") ? " with objects" : " empty"));
    h->remove_scene_loaded(id);  // once only
  });
  h->load_scene("Two");
  EXPECT_TRUE(h->find_by_name("one-only")) << "nothing changes before the end of the frame";
  h.step();
  EXPECT_EQ(h->scene_name(), "Two");
  EXPECT_TRUE(h->find_by_name("keeper"));
  EXPECT_FALSE(h->find_by_name("one-only"));
  // The awake entry comes before the notice, so a handler may look up objects of the new scene and
  // find them already awake.
  EXPECT_EQ(j, (std::vector<std::string>{"two:awake", "loaded Two with objects"}));
  h->load_scene("Two");
  h.step();
  // The outgoing scene still gets its full frame, start and update, before the load at the end
  // replaces it; the last awake belongs to the rebuilt probe.
  EXPECT_EQ(j, (std::vector<std::string>{"two:awake", "loaded Two with objects", "two:start", "two:update",
                                         "two:awake"}))
      << "the handler removed itself: a second load notifies nobody";
}

TEST(WorldInput, TopmostImageTakesPressAncestorHandlerAndHookPassesThrough) {
  host::HeadlessHost h;
  std::vector<std::string> j;
  // Refuses whatever the point or camera, so adding it to an object takes that object out of hit
  // testing while it is still drawn.
  struct Refuse : host::Behaviour<Refuse, host::HitTestHook> {
    bool hit_test(host::Vec2, const host::Camera*) override { return false; }
  };
  Object below;
  Object top;
  h->build([&](host::World& w) {
    below = make_button(w, "below", {0, 0}, {2, 2});
    auto& pb = below.add<Probe>(&j, "below");
    w.on_press(below, &pb, &Probe::Pressed);
    Object group = w.create("group");
    auto& pg = group.add<Probe>(&j, "group");
    w.on_press(group, &pg, &Probe::Pressed);
    // Covers x from 0 to 1, while the one below covers -1 to 1: a press at 0.5 is over both, one
    // at -0.8 only over the lower.
    top = make_button(w, "top", {0.5F, 0}, {1, 1}, group);  // drawn later: on top
  });
  EXPECT_EQ(h.press_at({0.5F, 0}), h->find_by_name("group")) << "no handler on top: its ancestor takes it";
  h.release();
  EXPECT_EQ(h.press_at({-0.8F, 0}), below);
  h.release();
  top.add<Refuse>();
  // The refusal also keeps the press from the group: an ancestor is asked only on behalf of an
  // object that was really hit.
  EXPECT_EQ(h.press_at({0.5F, 0}), below) << "the hook refused: the press passes through";
  h.release();
  EXPECT_FALSE(h.press_at({3, 3})) << "nothing there";
  EXPECT_EQ(j, (std::vector<std::string>{"below:awake", "group:awake", "group:press", "below:press",
                                         "below:press"}));
}

TEST(WorldInput, ObjectSquashedFlatInDepthStillTakesPresses) {
  host::HeadlessHost h;
  Object pad;
  h->build([&](host::World& w) {
    pad = make_button(w, "pad", {0, 0}, {1, 1});
    pad.add<Probe>();
    // A depth scale of 0 leaves the full transform without an inverse, so a hit test that needed
    // one would fail here.
    pad.set_local_scale({0.9F, 0.9F, 0});
  });
  // Size 1 scaled by 0.9 reaches 0.45 from the centre, so 0.4 is inside and 0.48 outside. The pad
  // is found although no press handler is wired to it.
  EXPECT_EQ(h->hit_test_world({0.4F, 0.4F}), pad);
  EXPECT_FALSE(h->hit_test_world({0.48F, 0}));
}

TEST(WorldInput, EachPointerReleasesWhatItPressed) {
  host::HeadlessHost h;
  std::vector<std::string> j;
  h->build([&](host::World& w) {
    for (const auto& [name, x] : {std::pair{"left", -2.0F}, std::pair{"right", 2.0F}}) {
      Object b = make_button(w, name, {x, 0}, {1, 1});
      auto& p = b.add<Probe>(&j, name);
      w.on_press(b, &p, &Probe::Pressed);
      w.on_release(b, &p, &Probe::Released);
    }
  });
  j.clear();
  // Both pointers are down before either is let go, so a world that remembered only the latest
  // press would release the wrong button.
  h.press_at({-2, 0}, 1);
  h.press_at({2, 0}, 2);
  h.release(1);
  h.release(2);
  h.release(3);  // never pressed
  EXPECT_EQ(j, (std::vector<std::string>{"left:press", "right:press", "left:release", "right:release"}));
}

// The front ends pass every pointer through: the world alone knows which are down. A second press on a
// pointer still down lets go of what it held first; a press on nothing holds its pointer too; letting go
// of all (focus lost) releases each pointer down once.
TEST(WorldInput, PointersDownAreTheWorldsOwnAndReleaseAllLetsGoOfEach) {
  host::HeadlessHost h;
  std::vector<std::string> j;
  h->build([&](host::World& w) {
    for (const auto& [name, x] : {std::pair{"left", -2.0F}, std::pair{"right", 2.0F}}) {
      Object b = make_button(w, name, {x, 0}, {1, 1});
      auto& p = b.add<Probe>(&j, name);
      w.on_press(b, &p, &Probe::Pressed);
      w.on_release(b, &p, &Probe::Released);
    }
  });
  j.clear();
  h.press_at({-2, 0}, 1);
  h.press_at({2, 0}, 1);  // its release was lost
  h.press_at({0, 3}, 5);  // on nothing
  EXPECT_EQ(j, (std::vector<std::string>{"left:press", "left:release", "right:press"}));
  EXPECT_TRUE(h->pointer_is_down(1));
  EXPECT_TRUE(h->pointer_is_down(5));
  EXPECT_FALSE(h->pointer_is_down(2));
  EXPECT_EQ(h->pointers_held(), (std::vector<int>{1, 5}));
  h->release_all();
  // Pointer 5 was down but held no object, so letting go of it adds no entry.
  EXPECT_EQ(j, (std::vector<std::string>{"left:press", "left:release", "right:press", "right:release"}));
  EXPECT_EQ(h->pointers_down(), 0U);
  h->release_all();  // nothing left: nothing happens
  EXPECT_EQ(j.size(), 4U);
}

// The filter sees the object that would handle the press (an ancestor of what was hit, here); a refused
// press calls nothing, and its release goes nowhere, so nothing is left held.
TEST(WorldInput, APressFilterSwallowsRefusedPressesAndTheirReleases) {
  host::HeadlessHost h;
  std::vector<std::string> j;
  std::vector<std::string> asked;
  Object group;
  h->build([&](host::World& w) {
    group = w.create("held");
    auto& pg = group.add<Probe>(&j, "held");
    w.on_press(group, &pg, &Probe::Pressed);
    w.on_release(group, &pg, &Probe::Released);
    make_button(w, "label", {-2, 0}, {1, 1}, group);
    Object free = make_button(w, "free", {2, 0}, {1, 1});
    auto& pf = free.add<Probe>(&j, "free");
    w.on_press(free, &pf, &Probe::Pressed);
    w.on_release(free, &pf, &Probe::Released);
  });
  h->set_press_filter([&](Object handler) {
    asked.push_back(handler.name());
    return handler != group;
  });
  j.clear();
  EXPECT_FALSE(h.press_at({-2, 0}, 1));
  EXPECT_FALSE(h->pressed_object(1));
  EXPECT_EQ(h.press_at({2, 0}, 2).name(), "free");
  h.release(1);
  h.release(2);
  // Two presses, two questions: the filter is not asked again on release, and it is given "held",
  // not the "label" that was hit.
  EXPECT_EQ(asked, (std::vector<std::string>{"held", "free"}));
  EXPECT_EQ(j, (std::vector<std::string>{"free:press", "free:release"}));

  h->set_press_filter({});  // no filter: every press goes through again
  EXPECT_EQ(h.press_at({-2, 0}, 1), group);
  h.release(1);
  EXPECT_EQ(j.back(), "held:release");
}

// A finger that slides keeps what it holds while a press there would still reach it (an unwired child
// of the pressed object included), and lets go, without pressing anything, once it would not.
TEST(WorldInput, SlideReleasesOnlyOnceThePressWouldNotReachWhatItHolds) {
  host::HeadlessHost h;
  std::vector<std::string> j;
  h->build([&](host::World& w) {
    for (const auto& [name, x] : {std::pair{"left", -2.0F}, std::pair{"right", 2.0F}}) {
      Object b = make_button(w, name, {x, 0}, {2, 2});
      auto& p = b.add<Probe>(&j, name);
      w.on_press(b, &p, &Probe::Pressed);
      w.on_release(b, &p, &Probe::Released);
      // Left unwired and lying inside the button: for the left one the label spans x from -1.75 to
      // -1.25, so the slide to -1.5 is over it and the one to (-1.2, 0.5) is back on the button.
      make_button(w, std::string(name) + "-label", {x + 0.5F, 0}, {0.5F, 0.5F}, b);
    }
  });
  j.clear();
  h.press_at({-2.5F, 0}, 1);
  h->slide_world({-1.5F, 0}, 1);  // onto the left button's own label
  h->slide_world({-1.2F, 0.5F}, 1);
  EXPECT_EQ(j, (std::vector<std::string>{"left:press"}));
  h->slide_world({2, 0}, 1);  // onto the right button
  EXPECT_EQ(j, (std::vector<std::string>{"left:press", "left:release"}));
  EXPECT_FALSE(h->pressed_object(1));
  h->slide_world({-2, 0}, 1);  // back again: the finger holds nothing any more
  h.press_at({2, 0}, 2);
  h->slide_world({5, 5}, 2);  // off everything
  EXPECT_EQ(j, (std::vector<std::string>{"left:press", "left:release", "right:press", "right:release"}));
}

TEST(WorldRoutines, WaitBetweenStepsAndDieWithTheirOwner) {
  host::HeadlessHost h;
  std::vector<double> times;
  Object owner;
  h->build([&](host::World& w) { owner = w.create("owner"); });
  auto& p = owner.add<Probe>();
  struct Runner : host::Behaviour<Runner> {
    void go(std::vector<double>* out) {
      // The returned number is the wait in seconds before the next step, and an empty optional
      // ends the routine. The counter lives in the closure, so each call of go starts again from
      // 0.
      start_routine([this, out, n = 0]() mutable -> std::optional<double> {
        out->push_back(world().time());
        return ++n < 3 ? std::optional<double>(0.5) : std::nullopt;  // three steps, state kept in the step
      });
    }
  };
  (void)p;
  auto& r = owner.add<Runner>();
  r.go(&times);
  h.step(60);
  EXPECT_EQ(times.size(), 3U) << "at 0, 0.5 and 1.0 s, then the routine ended by itself";
  EXPECT_NEAR(times.back(), 1.0, 1e-9);
  r.go(&times);
  EXPECT_EQ(times.size(), 4U) << "a new run takes its first step at once";
  // The second run has just taken its first step and is waiting for its next, so the 60 steps
  // below would add times if the routine outlived the owner.
  h->destroy(owner);
  h.step(60);
  EXPECT_EQ(times.size(), 4U) << "the routine died with its owner";
}

TEST(WorldTriggers, BeginningOfOverlapReportedOnceToBothObjects) {
  host::HeadlessHost h;
  Object a;
  Object b;
  h->build([&](host::World& w) {
    a = w.create("a");
    a.add<host::CircleCollider2D>().radius = 0.5F;
    a.add<Probe>();
    b = w.create("b");
    b.set_position({3, 0, 0});
    b.add<host::BoxCollider2D>().size = {1, 1};
    b.add<Probe>();
  });
  h.step();
  EXPECT_TRUE(a.get<Probe>()->contacts.empty());
  // The box now spans x from 0.4 to 1.4 and the circle reaches 0.5, so they overlap by 0.1. Three
  // frames of that must still give one contact.
  b.set_position({0.9F, 0, 0});
  h.step(3);
  ASSERT_EQ(a.get<Probe>()->contacts.size(), 1U);
  EXPECT_EQ(a.get<Probe>()->contacts[0], b);
  ASSERT_EQ(b.get<Probe>()->contacts.size(), 1U);
  b.set_position({3, 0, 0});
  // This frame lets the world see the two apart; without it the move to 0 would look like the same
  // overlap going on.
  h.step();
  b.set_position({0, 0, 0});
  h.step();
  EXPECT_EQ(a.get<Probe>()->contacts.size(), 2U) << "a new overlap after a separation";
}

TEST(WorldTriggers, NewObjectInTheSlotOfARemovedOneIsANewContact) {
  host::HeadlessHost h;
  Object star;
  h->build([&](host::World& w) {
    star = w.create("star");
    star.add<host::CircleCollider2D>();
    star.add<Probe>();
    Object bubble = w.create("bubble");
    bubble.add<host::CircleCollider2D>();
    // Bursts on its first contact, in the same frame, as a bubble does.
    bubble.add<Probe>().on_update = [](Probe& p) {
      if (!p.contacts.empty()) {
        p.world().destroy(p.object());
      }
    };
  });
  h.step();
  ASSERT_EQ(star.get<Probe>()->contacts.size(), 1U);
  Object next = h->create("next bubble");  // takes the freed slot, already overlapping
  next.add<host::CircleCollider2D>();
  h.step();
  ASSERT_EQ(star.get<Probe>()->contacts.size(), 2U);
  // If contacts were remembered by slot number alone, the new object would pass for the burst
  // bubble and the star would hear nothing of it.
  EXPECT_EQ(star.get<Probe>()->contacts[1], next);
}

TEST(WorldMessages, NamedMessageWithOrWithoutReceiver) {
  host::HeadlessHost h;
  Object o;
  Object silent;
  h->build([&](host::World& w) {
    o = w.create("o");
    o.add<Probe>();
    silent = w.create("silent");
  });
  h->send_message(o, "Ping");
  h->send_message(silent, "Ping");
  // An empty handle must be as harmless as an object with no receiver.
  h->send_message(Object{}, "Ping");
  EXPECT_EQ(o.get<Probe>()->messages, 1);
}

TEST(WorldRuns, ClassWideFieldsStartFreshInEachRun) {
  // Static, so the field and the handle outlive the first host, as class-wide ones do; what must
  // not carry over is the value stored for that world.
  static host::RunLocal<std::string> shared{"C2"};
  static host::Ref<Probe> kept;
  {
    host::HeadlessHost h;
    h->build([&](host::World& w) { kept = &w.create("o").add<Probe>(); });
    shared.in(h.world()) = "G3";
    EXPECT_TRUE(kept);
  }
  host::HeadlessHost next;
  EXPECT_EQ(shared.in(next.world()), "C2");
  EXPECT_FALSE(kept) << "a handle from an earlier run reads as empty";
}

TEST(WorldRuns, TwoWorldsSideBySideKeepTheirOwnHandlesAndFields) {
  static host::RunLocal<std::string> shared{"C2"};
  host::HeadlessHost first;
  host::Ref<Probe> in_first;
  first->build([&](host::World& w) { in_first = &w.create("o").add<Probe>(); });
  shared.in(first.world()) = "G3";
  {
    host::HeadlessHost second;
    host::Ref<Probe> in_second;
    second->build([&](host::World& w) { in_second = &w.create("o").add<Probe>(); });
    EXPECT_TRUE(in_first) << "a second world leaves the first one's handles alone";
    EXPECT_TRUE(in_second);
    EXPECT_EQ(shared.in(second.world()), "C2");
    shared.in(second.world()) = "F3";
    // Read after the second world has written "F3" to the same static field, so one value shared
    // by both worlds would show here.
    EXPECT_EQ(shared.in(first.world()), "G3");
  }
  EXPECT_TRUE(in_first) << "the second world going leaves the first one's handles alone";
  EXPECT_EQ(shared.in(first.world()), "G3");
}

TEST(WorldTransform, RotateAboutOwnAxesAndTranslateAlongThem) {
  host::HeadlessHost h;
  Object o;
  h->build([&](host::World& w) { o = w.create("o"); });
  o.rotate({0, 0, 90});
  o.translate({0, 1, 0});  // own up is world -x after a quarter turn
  EXPECT_NEAR(o.position().x, -1, 1e-5);
  EXPECT_NEAR(o.position().y, 0, 1e-5);
  o.set_local_scale({5, 5, 1});
  o.translate({1, 0, 0});  // distance in world units, scale ignored
  // After the quarter turn the object's own right is world +y, so y goes from 0 to 1; had the
  // scale counted, it would be 5.
  EXPECT_NEAR(o.position().y, 1, 1e-5);
}

}  // namespace

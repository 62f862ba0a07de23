// TEMPORARY: two small scenes to bring the page up until design/install.h lands.
#include "app/web/web_scenes.h"

#include <memory>

#include "host/audio_source.h"
#include "host/ui.h"

namespace web {
namespace {

// One behaviour serves two kinds of button. With `go_to` set, a press changes scene; with it
// empty, press and release start and stop the AudioSource on the same object, and an object
// without one ignores both.
class DevKey : public host::Behaviour<DevKey> {
 public:
  std::string go_to;
  void down() {
    if (!go_to.empty()) {
      // Returns straight after the load, so a scene button never plays a sound even if its object
      // has a source.
      world().load_scene(go_to);
      return;
    }
    if (auto* s = object().get<host::AudioSource>()) {
      s->play();
    }
  }
  void up() {
    if (auto* s = object().get<host::AudioSource>()) {
      s->stop();
    }
  }
};

// Builds a white picture with corners of radius 8. For w = 64, x = 0 gives dx = 8 and so does x =
// 63 (63 - 55); at a corner pixel 8 * 8 + 8 * 8 = 128 > 64, so it turns clear.
std::shared_ptr<host::Texture> round_rect(int w, int h) {
  auto t = std::make_shared<host::Texture>();
  t->width = w;
  t->height = h;
  t->rgba.assign(static_cast<std::size_t>(w * h * 4), 255);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int dx = std::max({0, 8 - x, x - (w - 9)});
      const int dy = std::max({0, 8 - y, y - (h - 9)});
      t->rgba[static_cast<std::size_t>((y * w + x) * 4 + 3)] = dx * dx + dy * dy > 64 ? 0 : 255;
      // Only red is cleared, so rows 0 to 3 become cyan while the alpha set above keeps the
      // corners round.
      if (y < 4) t->rgba[static_cast<std::size_t>((y * w + x) * 4)] = 0;
    }
  }
  return t;
}

host::Object box(host::World& w, host::Object parent, const std::string& name, host::Vec2 pos,
                 host::Vec2 size, host::Color c, host::PictureRef pic) {
  host::Object o = w.create(name, parent);
  o.set_local_position({pos.x, pos.y, 0});
  o.add<host::LayoutRect>().size = size;
  auto& img = o.add<host::Image>();
  img.color = c;
  img.picture = pic;
  return o;
}

host::Object label(host::World& w, host::Object parent, const std::string& text, float size) {
  host::Object o = w.create("Label", parent);
  o.add<host::LayoutRect>().size = {400, 100};
  auto& t = o.add<host::Text>();
  t.text = text;
  t.font_size = size;
  t.color = {0.1F, 0.1F, 0.3F, 1};
  return o;
}

}  // namespace

void install_scenes(host::World& world, const ClipLookup& clips) {
  auto pic = host::make_picture("dev_round", round_rect(64, 64));
  world.register_scene("TitleScene", [pic](host::World& w) {
    host::Object canvas = w.create("Canvas");
    canvas.set_local_scale({0.01F, 0.01F, 1});
    box(w, canvas, "Back02", {0, 0}, {1780, 1000}, {0.8F, 0.9F, 1, 1}, {});
    host::Object b = box(w, canvas, "ONSceneA1", {0, 0}, {500, 200}, {1, 0.8F, 0.3F, 1}, pic);
    b.add<DevKey>().go_to = "SceneA1";
    w.on_press(b, b.get<DevKey>(), &DevKey::down);
    label(w, b, w.device().system_language == host::SystemLanguage::Japanese ? "ピアノ ☆ 星" : "Piano", 60);
  });
  const char* names[] = {"C3", "D3", "E3", "F3", "G3", "A3", "B3"};
  // The lambda copies `clips` and `names`: the parameter is only a reference and the array is a
  // local, so neither may be relied on after this function returns.
  world.register_scene("SceneA1", [pic, clips, names](host::World& w) {
    host::Object canvas = w.create("Canvas");
    canvas.set_local_scale({0.01F, 0.01F, 1});
    for (int i = 0; i < 7; ++i) {
      // Centres run from -600 to 600 in steps of 200; with keys 180 wide that leaves gaps of 20.
      host::Object k = box(w, canvas, std::string("Key_") + names[i], {-600.0F + 200.0F * i, -200},
                           {180, 500}, {1, 1, 1, 1}, pic);
      k.set_tag(std::string("Key_") + names[i]);
      auto& src = k.add<host::AudioSource>();
      src.clip = clips(std::string("piano/") + names[i]);
      // `go_to` stays empty here, which is what makes this key play its source.
      auto& key = k.add<DevKey>();
      w.on_press(k, &key, &DevKey::down);
      w.on_release(k, &key, &DevKey::up);
    }
    host::Object b = box(w, canvas, "ONTitle", {-700, 380}, {200, 150}, {0.5F, 1, 0.5F, 1}, pic);
    b.add<DevKey>().go_to = "TitleScene";
    w.on_press(b, b.get<DevKey>(), &DevKey::down);
  });
}

std::string first_scene() { return "TitleScene"; }

std::vector<std::string> scene_clip_names(std::string_view scene) {
  std::vector<std::string> out;
  if (scene == "SceneA1") {
    // These names must match the ones SceneA1 looks up, such as "piano/C3"; a key added there
    // needs its clip listed here too.
    for (const char* n : {"C3", "D3", "E3", "F3", "G3", "A3", "B3"}) out.push_back(std::string("piano/") + n);
  }
  return out;
}

}  // namespace web

/*
 * Builds two lesson scenes on top of the shared keyboard: one with lesson keys, an easy-mode touch
 * area and a song menu, the other with star templates, effect buttons and a lesson menu. Both
 * create the keyboard and the congratulation panel first, because later components store handles
 * to the canvas and the panel. Pictures are made on demand by name through Pictures, and presses
 * are wired to component methods as the host routes them. The returned structs hold handles to the
 * same objects and texts that the components use, so a test can press one and read the other.
 */
#include "tests/support/lesson_scene.h"

#include <memory>
#include <string>

#include "host/audio_source.h"
#include "host/collider.h"
#include "host/picture.h"
#include "keyboard/key_table.h"
#include "lessons/reward_star.h"

namespace starkeys_test {

namespace {

// The texture copies the name before it is moved into the picture. Its 16 bytes are 2 x 2 pixels
// of four channels, all at 255.
host::PictureRef make_named_picture(std::string name) {
  auto texture = std::make_shared<host::Texture>();
  texture->width = 2;
  texture->height = 2;
  texture->rgba.assign(16, 255);
  texture->name = name;
  return host::make_picture(std::move(name), texture);
}

// One picture per name and scene, so tests can tell pictures apart by name.
struct Pictures {
  host::World& world;
  // Looks the name up first and makes a picture only when the world has none. Components that ask
  // for the same name, such as several keys of one shape, therefore share one picture.
  host::PictureRef operator()(const std::string& name) const {
    if (host::PictureRef known = world.pictures().load(name)) {
      return known;
    }
    host::PictureRef made = make_named_picture(name);
    world.pictures().add(made);
    return made;
  }
  // Joins the shape's name and the state without a separator, as in "C3" and "red" giving "C3red".
  host::PictureRef shape(KeyShape s, const char* state) const {
    return (*this)(std::string(shape_name(s)) + state);
  }
};

// A pressable screen element under `parent`: a rectangle in canvas units centred at a world point.
host::Object make_button(host::World& w, const std::string& name, host::Object parent, host::Vec2 centre,
                         host::Vec2 size = {90, 50}) {
  host::Object o = w.create(name, parent);
  o.set_position({centre.x, centre.y, 0});
  o.add<host::LayoutRect>().size = size;
  o.add<host::Image>();
  return o;
}

host::Ref<host::Text> make_text(host::World& w, const std::string& name, host::Object parent) {
  host::Object o = w.create(name, parent);
  auto& text = o.add<host::Text>();
  // The placeholder is not empty, so a test can tell an untouched label from one that was cleared
  // or given a title.
  text.text = "-";
  return &text;
}

// The panel carries its own OmedeP, whose omedeP field points back at the panel itself. It is left
// active here, and a press on it goes to omede_down.
host::Object make_panel(host::World& w, host::Object canvas, const Pictures& pic) {
  host::Object panel = make_button(w, "Congrats", canvas, {8.0F, 4.5F}, {80, 80});
  panel.set_tag("omedeP");
  panel.add<host::AudioSource>();
  auto& omede = panel.add<OmedeP>();
  omede.omedeP = panel;
  omede.hakusyu = host::make_tone("hakusyu", 0.5, 440);
  omede.omedPIMG01 = pic("omede1");
  omede.omedPIMG02 = pic("omede2");
  omede.omedPIMG03 = pic("omede3");
  omede.omedPIMG04 = pic("omede4");
  w.on_press(panel, &omede, &OmedeP::omede_down);
  return panel;
}

// Fills the eight shape fields shared by KeyDownL2 and LEe. There is one field per shape rather
// than per key, so the sharps are all served by G2S.
template <class Red>
void set_reds(Red& c, const Pictures& pic) {
  c.G2red = pic.shape(KeyShape::G2, "red");
  c.A2red = pic.shape(KeyShape::A2, "red");
  c.B2red = pic.shape(KeyShape::B2, "red");
  c.C3red = pic.shape(KeyShape::C3, "red");
  c.D3red = pic.shape(KeyShape::D3, "red");
  c.E3red = pic.shape(KeyShape::E3, "red");
  c.G2Sred = pic.shape(KeyShape::G2S, "red");
  c.F4red = pic.shape(KeyShape::F4, "red");
}

// Serves LEe and ModeBut, which name their resting pictures alike.
template <class Up>
void set_ups(Up& c, const Pictures& pic) {
  c.G2Up = pic.shape(KeyShape::G2, "Up");
  c.A2Up = pic.shape(KeyShape::A2, "Up");
  c.B2Up = pic.shape(KeyShape::B2, "Up");
  c.C3Up = pic.shape(KeyShape::C3, "Up");
  c.D3Up = pic.shape(KeyShape::D3, "Up");
  c.E3Up = pic.shape(KeyShape::E3, "Up");
  c.G2SUp = pic.shape(KeyShape::G2S, "Up");
  c.F4Up = pic.shape(KeyShape::F4, "Up");
}

void set_downs(LEe& c, const Pictures& pic) {
  c.G2Down = pic.shape(KeyShape::G2, "Down");
  c.A2Down = pic.shape(KeyShape::A2, "Down");
  c.B2Down = pic.shape(KeyShape::B2, "Down");
  c.C3Down = pic.shape(KeyShape::C3, "Down");
  c.D3Down = pic.shape(KeyShape::D3, "Down");
  c.E3Down = pic.shape(KeyShape::E3, "Down");
  c.G2SDown = pic.shape(KeyShape::G2S, "Down");
  c.F4Down = pic.shape(KeyShape::F4, "Down");
}

// The template and its picture share one name, so a star can be recognised by either. The
// collider's radius of 40 reaches 10 units past the sides of the 60 x 60 rectangle, whose half
// side is 30. With raycast_target off, a star lying over a key does not take its presses.
template <class Star>
host::Object star_template(host::World& w, const char* name, const Pictures& pic) {
  host::Object t = w.create_template(name);
  t.add<host::LayoutRect>().size = {60, 60};
  auto& image = t.add<host::Image>();
  image.picture = pic(name);
  image.raycast_target = false;
  t.add<host::CircleCollider2D>().radius = 40.0F;
  t.add<Star>();
  return t;
}

}  // namespace

KeyLessonScene build_key_lesson_scene(host::World& world, std::int32_t new_lang) {
  KeyLessonScene s;
  world.build([&](host::World& w) {
    const Pictures pic{w};
    s.state = &w.create("AppState").add<SceneMove>();
    KeyboardOptions options;
    // The keys come without a press component, so the KeyDownL2 added below is the one that
    // handles their presses.
    options.keys = KeyKind::None;
    s.kb = add_keyboard(w, options);
    s.panel = make_panel(w, s.kb.canvas, pic);
    s.omede = s.panel.get<OmedeP>();

    for (std::size_t i = 0; i < s.kb.keys.size(); ++i) {
      const KeyInfo& info = all_keys()[i];
      host::Object key = s.kb.keys[i];
      // Replaces the released picture that add_keyboard set, so the key at rest shows the same
      // picture as its spriteMae.
      key.get<host::Image>()->picture = pic.shape(info.shape, "Up");
      auto& k = key.add<KeyDownL2>();
      k.SeName = info.sound;
      k.spriteMae = pic.shape(info.shape, "Up");
      k.spriteAto = pic.shape(info.shape, "Down");
      set_reds(k, pic);
      k.omedeP = s.panel;
      w.on_press(key, &k, &KeyDownL2::KeyTauch);
      w.on_release(key, &k, &KeyDownL2::KeyUp);
    }

    // Over the whole keyboard, above the keys (a later sibling), hidden until easy mode.
    s.touch_area = make_button(w, "TouchArea", s.kb.canvas, {0, -3}, {1600, 220});
    // Zero alpha makes the area invisible without switching off its image. At canvas scale 0.01 it
    // spans x from -8 to 8 and y from -4.1 to -1.9, slightly taller than the keys, which span -4
    // to -2.
    s.touch_area.get<host::Image>()->color = {1, 1, 1, 0};
    auto& easy = s.touch_area.add<LEe>();
    set_downs(easy, pic);
    set_ups(easy, pic);
    set_reds(easy, pic);
    easy.omedeP = s.panel;
    w.on_press(s.touch_area, &easy, &LEe::eazyTauchL01);
    w.on_release(s.touch_area, &easy, &LEe::eazyTauchL01UP);
    s.easy = &easy;
    s.touch_area.set_active(false);

    host::Object select = w.create("LessonSelect", s.kb.canvas);
    auto& mode = select.add<ModeBut>();
    s.mode = &mode;
    mode.red_key = pic("red_key");
    set_ups(mode, pic);
    // The chained assignment gives the scene struct and the component the same text, so a test
    // reads exactly what ModeBut writes.
    s.mode_label = mode.MLTmode = make_text(w, "ModeLabel", select);
    s.title = mode.MLText = make_text(w, "Title", select);
    // These are pointers to the component's fields, in the same order as the handlers below. Index
    // i must mean the same song in both lists: i = 0 pairs MLT01 with kirakira, and i = 7 pairs
    // MLT08 with koburo.
    std::array<host::Ref<host::Text>*, 8> labels = {&mode.MLT01, &mode.MLT02, &mode.MLT03, &mode.MLT04,
                                                    &mode.MLT05, &mode.MLT06, &mode.MLT07, &mode.MLT08};
    s.easy_button = make_button(w, "EasyButton", s.kb.canvas, {-8.0F, 4.5F});
    s.normal_button = make_button(w, "NormalButton", s.kb.canvas, {-6.8F, 4.5F});
    w.on_press(s.easy_button, &mode, &ModeBut::easyLbutdoun);
    w.on_press(s.normal_button, &mode, &ModeBut::nomalLbutdoun);
    s.song_panel = w.create("SongPanel", s.kb.canvas);
    // The song buttons are children of this panel, so they stay inactive in the hierarchy until it
    // is activated.
    s.song_panel.set_active(false);
    using Handler = void (ModeBut::*)();
    const std::array<Handler, 8> handlers = {&ModeBut::kirakira, &ModeBut::happy, &ModeBut::jin,
                                             &ModeBut::donnguri, &ModeBut::Chou,  &ModeBut::kaeru,
                                             &ModeBut::rondon,   &ModeBut::koburo};
    for (std::size_t i = 0; i < handlers.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      // The centres run from x = -6.0 to 2.4 in steps of 1.2. A button is 90 canvas units or 0.9
      // world units wide, which leaves a gap of 0.3 between neighbours.
      s.song_buttons[i] =
          make_button(w, "Song" + n, s.song_panel, {-6.0F + 1.2F * static_cast<float>(i), 3.0F});
      w.on_press(s.song_buttons[i], &mode, handlers[i]);
      s.labels[i] = *labels[i] = make_text(w, "Label" + n, s.song_buttons[i]);
    }
    mode.eazyP = s.song_panel;
    mode.omedeP = s.panel;
    mode.eazytach = s.touch_area;
  });
  // Set after the build, so this value replaces whatever New_Lang held while the scene was being
  // made.
  s.state->New_Lang = new_lang;
  return s;
}

StarLessonScene build_star_lesson_scene(host::World& world, bool menu_once) {
  StarLessonScene s;
  world.build([&](host::World& w) {
    const Pictures pic{w};
    // Default options: the keys get KeyDown, and the note player and effect spawner are present.
    s.kb = add_keyboard(w);
    s.panel = make_panel(w, s.kb.canvas, pic);
    s.omede = s.panel.get<OmedeP>();

    auto& keeper = w.create("LessonA").add<LessonManeger>();
    keeper.StarA = star_template<StarA>(w, "StarA", pic);
    keeper.StarB = star_template<StarB>(w, "StarB", pic);
    keeper.StarC = star_template<StarC>(w, "StarC", pic);
    keeper.HpbA = star_template<HpbA>(w, "HpbA", pic);
    keeper.Canvas = s.kb.canvas;
    keeper.omedeP = s.panel;
    s.keeper = &keeper;

    using Handler = void (ButtonA::*)();
    // Makes one button with an on and an off picture and shows spriteMae at the start. ButtonA00
    // is selected, so its spriteMae is "ButtonA00on" and its spriteAto "ButtonA00off"; ButtonA01
    // is not, so it starts on "ButtonA01off".
    const auto radio = [&](const std::string& name, float x, Handler handler, bool selected) {
      host::Object b = make_button(w, name, s.kb.canvas, {x, 4.5F}, {50, 50});
      auto& button = b.add<ButtonA>();
      // Every button starts with chFlg false: the selected one has its pair the other way round.
      button.spriteMae = pic(name + (selected ? "on" : "off"));
      button.spriteAto = pic(name + (selected ? "off" : "on"));
      b.get<host::Image>()->picture = button.spriteMae;
      w.on_press(b, &button, handler);
      return b;
    };
    const std::array<Handler, 5> effects = {&ButtonA::ButtonA00Down, &ButtonA::ButtonA01Down,
                                            &ButtonA::ButtonA02Down, &ButtonA::ButtonA03Down,
                                            &ButtonA::ButtonA04Down};
    for (std::size_t i = 0; i < effects.size(); ++i) {
      // Only index 0 starts selected. The centres go from -8.0 to -5.2 in steps of 0.7, and each
      // button is 0.5 wide, so neighbours are 0.2 apart.
      s.effect_buttons[i] =
          radio("ButtonA0" + std::to_string(i), -8.0F + 0.7F * static_cast<float>(i), effects[i], i == 0);
    }
    s.twinkle_button = radio("ButtonB01", -4.0F, &ButtonA::ButtonB01Down, false);
    s.birthday_button = radio("ButtonB02", -3.3F, &ButtonA::ButtonB02Down, false);

    s.menu_button = make_button(w, "MenuButton", s.kb.canvas, {2.0F, 4.5F}, {50, 50});
    s.menu = w.create("Menu", s.kb.canvas);
    s.title = make_text(w, "Title", s.kb.canvas);
    auto& menu_button = s.menu_button.add<ButtonL>();
    // Copies the current handles into a button, so the menu, panel and title must exist before it
    // is called. All three ButtonL components then act on the same objects.
    const auto wire_menu = [&](ButtonL& b) {
      b.menuLessonAPanel = s.menu;
      b.omedeP = s.panel;
      b.title = s.title;
    };
    wire_menu(menu_button);
    w.on_press(s.menu_button, &menu_button, &ButtonL::ActiveMenu);
    s.menu_twinkle = make_button(w, "MenuTwinkle", s.menu, {3.0F, 4.5F}, {50, 50});
    s.menu_birthday = make_button(w, "MenuBirthday", s.menu, {4.0F, 4.5F}, {50, 50});
    auto& twinkle = s.menu_twinkle.add<ButtonL>();
    auto& birthday = s.menu_birthday.add<ButtonL>();
    for (ButtonL* b : {&twinkle, &birthday}) {
      wire_menu(*b);
      // Just the two menu entries get this count; the button that opens the menu keeps its
      // default.
      b->StaerCount = menu_once ? 1 : 0;
    }
    w.on_press(s.menu_twinkle, &twinkle, &ButtonL::ButtonB01Down);
    w.on_press(s.menu_birthday, &birthday, &ButtonL::ButtonB02Down);
  });
  return s;
}

}  // namespace starkeys_test

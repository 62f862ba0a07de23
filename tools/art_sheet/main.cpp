// starkeys-art-sheet: lays every distinct picture texture of the catalogue out on a checkerboard, with a
// keyboard row below laid out as the screens lay it (white keys from seam to seam, black keys on the
// seams, a pressed white key, a pressed black key and a red lesson key among them), and writes it as a
// PNG for people to look at.
//   starkeys-art-sheet [OUT.png]        (default art_sheet.png)

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "design/art/catalogue.h"
#include "keyboard/bullete_generator.h"
#include "keyboard/key_table.h"
#include "tools/art_sheet/png_writer.h"

namespace {

constexpr int kWidth = 1680;
constexpr int kPad = 10;
constexpr int kKeyRowHeight = 440;

struct Sheet {
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top-down

  std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4]; }
  void grow(int rows, std::uint8_t fill) {
    height += rows;
    rgba.resize(static_cast<std::size_t>(kWidth) * height * 4, fill);
  }
};

void blend(std::uint8_t* d, const std::uint8_t* s) {
  for (int k = 0; k < 3; ++k) {
    d[k] = static_cast<std::uint8_t>((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
  }
}

const host::Texture& texture(std::string_view name) {
  const host::PictureRef p = design::picture(name);
  if (!p || !p->texture) {
    std::fprintf(stderr, "starkeys-art-sheet: no picture %s\n", std::string(name).c_str());
    std::exit(1);
  }
  return *p->texture;
}

void add_textures(Sheet& sheet) {
  std::vector<host::PictureRef> pics;
  std::set<const host::Texture*> seen;
  for (const std::string& name : design::picture_names()) {
    const host::PictureRef p = design::picture(name);
    if (p && p->texture && seen.insert(p->texture.get()).second) {
      pics.push_back(p);
    }
  }
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = kPad;
  int y = kPad;
  int row_h = 0;
  for (const host::PictureRef& p : pics) {
    const int w = p->texture->width;
    if (x + w + kPad > kWidth) {
      x = kPad;
      y += row_h + kPad;
      row_h = 0;
    }
    places.push_back({x, y});
    x += w + kPad;
    row_h = std::max(row_h, p->texture->height);
  }
  sheet.grow(y + row_h + kPad, 0);
  for (int yy = 0; yy < sheet.height; ++yy) {
    for (int xx = 0; xx < kWidth; ++xx) {
      const std::uint8_t v = ((xx / 12 + yy / 12) % 2) == 0 ? 200 : 230;
      std::uint8_t* d = sheet.at(xx, yy);
      d[0] = d[1] = d[2] = v;
      d[3] = 255;
    }
  }
  for (std::size_t i = 0; i < pics.size(); ++i) {
    const host::Texture& t = *pics[i]->texture;
    std::printf("%3zu %-16s %4d x %-4d at %d,%d\n", i, pics[i]->name.c_str(), t.width, t.height, places[i].x,
                places[i].y);
    for (int ty = 0; ty < t.height; ++ty) {
      const int sy = places[i].y + (t.height - 1 - ty);  // texture rows are bottom-up
      for (int tx = 0; tx < t.width; ++tx) {
        blend(sheet.at(places[i].x + tx, sy), &t.rgba[(static_cast<std::size_t>(ty) * t.width + tx) * 4]);
      }
    }
  }
}

// Stretches a texture over w x h sheet pixels with its left edge at x0 (world x -8 is sheet x 40).
void blit(Sheet& sheet, int top, const host::Texture& t, float x0, float w, float h) {
  for (int sy = 0; sy < static_cast<int>(h); ++sy) {
    for (int sx = 0; sx < static_cast<int>(w); ++sx) {
      const int tx = std::min(t.width - 1, static_cast<int>((static_cast<float>(sx) + 0.5F) * t.width / w));
      const int ty = t.height - 1 -
                     std::min(t.height - 1, static_cast<int>((static_cast<float>(sy) + 0.5F) * t.height / h));
      const int dx = static_cast<int>(x0) + sx + 40;
      if (dx >= 0 && dx < kWidth) {
        blend(sheet.at(dx, top + sy), &t.rgba[(static_cast<std::size_t>(ty) * t.width + tx) * 4]);
      }
    }
  }
}

void add_keyboard_row(Sheet& sheet) {
  const int top = sheet.height;
  sheet.grow(kKeyRowHeight + kPad, 255);
  const auto keys = all_keys();
  const auto x_of = [&](std::size_t i) { return BulleteGenerator::column_x(keys[i].column); };
  const auto black = [&](std::size_t i) { return keys[i].shape == KeyShape::G2S; };
  // A white key reaches from seam to seam: the black key between two white ones, else their midpoint.
  const auto seam = [&](std::size_t j, int dir) {
    const std::size_t n = j + static_cast<std::size_t>(dir);
    if (n >= keys.size()) {
      return x_of(j) + 0.6F * static_cast<float>(dir);
    }
    return black(n) ? x_of(n) : (x_of(j) + x_of(n)) / 2;
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (black(i)) {
      continue;
    }
    const float l = i == 0 ? -8.0F : seam(i, -1);
    const float r = seam(i, 1);
    const std::string shape(shape_name(keys[i].shape));
    const std::string pic = keys[i].note_name == "E3"   ? shape + "C01"
                            : keys[i].note_name == "G3" ? shape + "red"
                                                        : shape + "A01";
    blit(sheet, top, texture(pic), (l + 8.0F) * 100.0F, (r - l) * 100.0F, kKeyRowHeight);
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (black(i)) {
      blit(sheet, top, texture(keys[i].note_name == "A3S" ? "G2SB01" : "G2SA01"),
           (x_of(i) + 8.0F) * 100.0F - 35, 70, 281);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "art_sheet.png";
  Sheet sheet;
  add_textures(sheet);
  add_keyboard_row(sheet);
  if (!art_sheet::write_png(path, kWidth, sheet.height, sheet.rgba)) {
    std::fprintf(stderr, "starkeys-art-sheet: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("wrote %s (%d x %d)\n", path.c_str(), kWidth, sheet.height);
  return 0;
}

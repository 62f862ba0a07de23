#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "design/art/canvas.h"
#include "design/art/catalogue.h"
#include "design/art/kit.h"

namespace {

design::art::PictureTable whole_table() {
  design::art::PictureTable whole;
  for (const auto add :
       {design::art::add_key_pictures, design::art::add_effect_pictures, design::art::add_star_pictures,
        design::art::add_card_pictures, design::art::add_button_pictures, design::art::add_panel_pictures,
        design::art::add_drum_pictures, design::art::add_scenery_pictures, design::art::add_song_pictures}) {
    add(whole);
  }
  return whole;
}

// Every texture of the catalogue drawn a band of rows at a time (bands of 29 rows cross the canvas's 8-row
// tiles) is byte for byte the texture drawn whole.
TEST(PictureInBands, EveryTextureIsTheSameAsDrawnWhole) {
  const design::art::PictureTable whole = whole_table();
  int several = 0;
  for (const std::string& name : whole.names) {
    const design::art::PictureEntry* e = whole.find(name);
    if (!e->make) {
      continue;  // an alias
    }
    SCOPED_TRACE(name);
    const design::Canvas expected = e->make();
    std::optional<design::Canvas> bands;
    for (int from = 0; from < expected.pixel_height(); from += 29) {
      const design::Canvas::RowBand band(from, from + 29);
      design::Canvas c = e->make();
      if (!bands) {
        bands.emplace(std::move(c));
      } else {
        bands->take_rows(c, from, from + 29);
        ++several;
      }
    }
    ASSERT_TRUE(bands);
    EXPECT_TRUE(bands->texture(name)->rgba == expected.texture(name)->rgba) << "pixels differ";
  }
  EXPECT_GT(several, 100);
}

// Drawn in bands, a picture is the one picture() gives from then on, with the same pixels (whether this test
// drew it or a test before it drew it whole).
TEST(PictureInBands, PutsTheTextureInTheCatalogue) {
  const design::art::PictureTable whole = whole_table();
  ASSERT_EQ(whole.names, design::picture_names());
  for (const char* name : {"Omede4", "Logo", "MojiJ", "Back", "G2C01", "Star"}) {
    SCOPED_TRACE(name);
    design::PictureInBands bands(name);
    int passes = 0;
    while (!bands.draw_rows(29)) {
      ASSERT_LT(++passes, 1000);
      EXPECT_LT(bands.rows_drawn(), bands.rows());
    }
    const design::art::PictureEntry* e = whole.find(name);
    const auto expected = whole.find(e->texture)->make().texture(e->texture);
    const host::PictureRef p = design::picture(name);
    ASSERT_TRUE(p && p->texture);
    EXPECT_EQ(p->texture->width, expected->width);
    EXPECT_EQ(p->texture->height, expected->height);
    EXPECT_TRUE(p->texture->rgba == expected->rgba) << "pixels differ";
    EXPECT_TRUE(design::PictureInBands(name).done()) << "drawn already";
  }
  EXPECT_TRUE(design::PictureInBands("NoSuchPicture").done());
}

}  // namespace

// The window's own notes: where they go beside or over the picture, how large, what they
// name, and their pixels in the 8 x 16 font.
#include <gtest/gtest.h>

#include <cstdlib>

#include "faces/window/window_notes.h"
#include "screen/font.h"

namespace {

bool inside(const NotePlace& place, int x, int y, int width, int height) {
  return place.x >= x && place.y >= y && place.x + place.width() <= x + width &&
         place.y + place.height() <= y + height;
}

bool overlaps(const NotePlace& place, const FrameRect& frame) {
  return place.x < frame.x + frame.width && place.x + place.width() > frame.x &&
         place.y < frame.y + frame.height && place.y + place.height() > frame.y;
}

// The zoom is the picture's scale, or the largest below it at which the note fits.
::testing::AssertionResult largest_that_fits(NotePlace place, int width, int height, int most) {
  if (place.zoom < 1 || place.zoom > most) {
    return ::testing::AssertionFailure() << "zoom " << place.zoom << ", at most " << most;
  }
  if (place.zoom == most) return ::testing::AssertionSuccess();
  ++place.zoom;
  if (place.width() > width || place.height() > height) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "zoom " << place.zoom - 1 << ", but " << place.zoom << " fits";
}

TEST(WindowNotes, TheKeysGoInOneLineInTheMarginBelowThePictureAtItsScale) {
  // Full screen at 1920 x 1080: the picture at 2x, margins of 320 and 60.
  const FrameRect frame = frame_rect(1920, 1080);
  ASSERT_EQ(frame.width, 1280);
  const std::vector<std::string> hints = window_key_hints();
  const NotePlace place = place_note(hints, 1920, 1080, frame, 1, false);
  ASSERT_TRUE(place.shown);
  EXPECT_EQ(place.lines.size(), 1u);
  EXPECT_TRUE(largest_that_fits(place, 1920, 60, 2));
  EXPECT_TRUE(inside(place, 0, frame.y + frame.height, 1920, 1080 - frame.y - frame.height));
  EXPECT_EQ(place.x, (1920 - place.width()) / 2);
  for (const std::string& hint : hints) {
    EXPECT_NE(place.lines[0].find(hint), std::string::npos) << hint;
  }
  // At 3840 x 2160 the picture is at 4x; so is the font, where the line fits.
  const FrameRect large = frame_rect(3840, 2160);
  const NotePlace large_place = place_note(hints, 3840, 2160, large, 2, false);
  ASSERT_TRUE(large_place.shown);
  EXPECT_TRUE(largest_that_fits(large_place, 3840, 2160 - large.y - large.height, 4));
  EXPECT_GE(large_place.zoom, 2);
  EXPECT_FALSE(overlaps(large_place, large));
}

TEST(WindowNotes, EveryKeyOfTheWindowIsNamedInTheMarginAndInTheKeysNote) {
  const std::vector<std::string> hints = window_key_hints();
  const std::vector<std::string> note = keys_note_lines();
  ASSERT_EQ(hints.size(), window_keys.size());
  for (std::size_t i = 0; i < window_keys.size(); ++i) {
    const WindowKey& key = window_keys[i];
    EXPECT_EQ(hints[i].rfind(key.keys, 0), 0u) << hints[i];
    bool described = false;
    for (const std::string& line : note) {
      described = described || (line.find(key.keys) != std::string::npos &&
                                 line.find(key.what) != std::string::npos);
    }
    EXPECT_TRUE(described) << key.keys << " is not in the keys' note";
  }
  EXPECT_EQ(keys_key_hint().rfind(keys_of(WindowCommand::show_keys) + " ", 0), 0u) << keys_key_hint();
}

TEST(WindowNotes, TheKeysNoteLiesInTheMiddleOfThePictureWhole) {
  const std::vector<std::string> note = keys_note_lines();
  // The window at 1x on 800 x 480 and 1366 x 768, at 2x, and the full screen of 1024 x 768.
  for (const FrameRect& frame : {FrameRect{0, 0, 640, 480}, FrameRect{0, 0, 1280, 960},
                                 frame_rect(1024, 768), frame_rect(800, 480)}) {
    const NotePlace place = place_over_picture(note, frame, 1);
    ASSERT_TRUE(place.shown) << frame.width << " x " << frame.height;
    EXPECT_EQ(place.lines, note) << "cut at " << frame.width << " x " << frame.height;
    EXPECT_TRUE(inside(place, frame.x, frame.y, frame.width, frame.height));
    EXPECT_LE(std::abs(2 * place.x + place.width() - 2 * frame.x - frame.width), 1);
    EXPECT_LE(std::abs(2 * place.y + place.height() - 2 * frame.y - frame.height), 1);
    EXPECT_TRUE(largest_that_fits(place, frame.width, frame.height, std::max(1, frame.width / 640)));
  }
  // A picture too small for it (never a window's, which is at least 640 x 480): cut.
  const NotePlace cut = place_over_picture(note, FrameRect{10, 10, 300, 200}, 1);
  ASSERT_TRUE(cut.shown);
  EXPECT_TRUE(inside(cut, 10, 10, 300, 200));
  EXPECT_LT(cut.lines.size(), note.size());
}

TEST(WindowNotes, TheKeysGoOneALineInTheMarginLeftOfThePictureElseNowhere) {
  const std::vector<std::string> hints = window_key_hints();
  const FrameRect wide{360, 0, 1280, 960};  // 2000 x 960: margins beside the picture only
  const NotePlace place = place_note(hints, 2000, 960, wide, 1, false);
  ASSERT_TRUE(place.shown);
  EXPECT_EQ(place.lines, hints);
  EXPECT_TRUE(inside(place, 0, 0, wide.x, 960));
  // A window at its whole scale has no margin: the keys are in the title alone.
  for (int scale = 1; scale <= 4; ++scale) {
    const int width = frame_width * scale, height = frame_height * scale;
    EXPECT_FALSE(place_note(hints, width, height, frame_rect(width, height), 1, false).shown)
        << scale << "x";
  }
  // A margin too narrow for the longest item.
  EXPECT_FALSE(place_note(hints, 1366, 768, frame_rect(1366, 768), 1, false).shown);
}

TEST(WindowNotes, ANoteWithoutAMarginLiesOverThePicturesTopRightCornerCutToItsWidth) {
  const FrameRect frame = frame_rect(1280, 960);
  const NotePlace place = place_note({"10,000 points per second"}, 1280, 960, frame, 1, true);
  ASSERT_TRUE(place.shown);
  EXPECT_EQ(place.zoom, 2);  // as large as the program's text at 2x
  EXPECT_EQ(place.x + place.width(), frame.x + frame.width);
  EXPECT_EQ(place.y, frame.y);
  EXPECT_EQ(place.lines[0], "10,000 points per second");

  const std::string long_note = "saved ~/Pictures/" + std::string(200, 'x') + ".png";
  const FrameRect small = frame_rect(640, 480);
  const NotePlace cut = place_note({long_note}, 640, 480, small, 1, true);
  ASSERT_TRUE(cut.shown);
  EXPECT_TRUE(inside(cut, small.x, small.y, small.width, small.height));
  EXPECT_EQ(cut.zoom, 1);
  EXPECT_EQ(cut.lines[0], long_note.substr(0, 79));  // 640 pixels less the padding


  // Where there is a margin the note goes there, never over the picture.
  const FrameRect full = frame_rect(1920, 1080);
  const NotePlace beside = place_note({"paused (Shift+F11 goes on)"}, 1920, 1080, full, 1, true);
  ASSERT_TRUE(beside.shown);
  EXPECT_FALSE(overlaps(beside, full));
}

TEST(WindowNotes, ItsPixelsAreTheFontsGlyphsAtItsZoomInsideABorder) {
  NotePlace place;
  place.lines = {"A", "g"};
  place.zoom = 2;
  const std::uint32_t ink = 0xFFFFFFFFu, edge = 0xFFAAAAAAu, black = 0xFF000000u;
  const std::vector<std::uint32_t> pixels = note_pixels(place, ink, edge);
  const int width = place.width(), height = place.height();
  ASSERT_EQ(width, (8 + 8) * 2);
  ASSERT_EQ(height, (32 + 8) * 2);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t expected = black;
      const int font_x = x / 2 - 4, font_y = y / 2 - 4;
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
        expected = edge;
      } else if (font_x >= 0 && font_x < 8 && font_y >= 0 && font_y < 32) {
        const unsigned char* rows = glyph_rows(font_y < 16 ? 'A' : 'g');
        if (rows[font_y % 16] & (0x80 >> font_x)) expected = ink;
      }
      ASSERT_EQ(pixels[y * width + x], expected) << "at " << x << ", " << y;
    }
  }
}

TEST(WindowNotes, TheSpeedNoteIsTheCapOrFullSpeed) {
  EXPECT_EQ(speed_note(0, "VORELINT"), "full speed");
  EXPECT_EQ(speed_note(10'000, "VORELINT - 10,000 points per second"), "10,000 points per second");
}

}  // namespace

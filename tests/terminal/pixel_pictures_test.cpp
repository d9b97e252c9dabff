// The pixel pictures: sixel images in 16 registers of their own, and kitty's PNG images
// replaced in place, both carrying every pixel of the picture in its own colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "faces/terminal/color_reduction.h"
#include "faces/terminal/kitty_picture.h"
#include "faces/terminal/pixel_raster.h"
#include "faces/terminal/sixel_encoder.h"
#include "files/png_file.h"
#include "screen/screen.h"
#include "support/sixel_decoder.h"

namespace {

// A picture of all 16 colours in runs of every length from 1 to 11 and single pixels, from
// a fixed sequence.
Picture patterned(int width, int height) {
  Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  unsigned state = 12345;
  std::size_t at = 0;
  while (at < picture.colors.size()) {
    state = state * 1103515245u + 12345u;
    const std::size_t run = 1 + (state >> 16) % 11;
    const auto color = static_cast<std::uint8_t>((state >> 8) & 15);
    for (std::size_t n = 0; n < run && at < picture.colors.size(); ++n) picture.colors[at++] = color;
  }
  return picture;
}

TEST(SixelEncoder, RegistersAreTheSixteenColoursAsNearWholePercentsOrExactBytes) {
  EXPECT_EQ(sixel_percent(0), 0);
  EXPECT_EQ(sixel_percent(85), 33);   // 33.33
  EXPECT_EQ(sixel_percent(170), 67);  // 66.67
  EXPECT_EQ(sixel_percent(255), 100);
  for (SixelColors form : {SixelColors::percent, SixelColors::bytes}) {
    // Every colour in a picture of all 16 has its register; a picture of a few sets those
    // alone.
    std::string out;
    append_sixels(out, patterned(40, 40), 1, form);
    const DecodedSixels decoded = decode_sixels(out);
    ASSERT_TRUE(decoded.error.empty()) << decoded.error;
    for (int color = 0; color < 16; ++color) {
      const Rgb& rgb = palette[color];
      const auto level = [&](int value) { return form == SixelColors::bytes ? value : sixel_percent(value); };
      const std::array<int, 4> expected = {form == SixelColors::bytes ? 3 : 2, level(rgb.red),
                                           level(rgb.green), level(rgb.blue)};
      EXPECT_EQ(decoded.colors[color], expected) << "register " << color;
    }
    Picture few{2, 1, {3, 12}};
    out.clear();
    append_sixels(out, few, 1, form);
    const DecodedSixels two = decode_sixels(out);
    for (int color = 0; color < 16; ++color) {
      EXPECT_EQ(two.colors[color][0] != 0, color == 3 || color == 12) << "register " << color;
    }
  }
}

TEST(SixelEncoder, EveryPixelIsInItsOwnColoursRegisterAtAnySize) {
  // Widths and heights that are no multiple of anything the encoder works in: bands of
  // six rows cut short, runs that end at the right edge.
  for (auto [width, height] : {std::pair{1, 1}, {7, 13}, {642, 10}, {1287, 7}, {640, 480}}) {
    const Picture picture = patterned(width, height);
    std::string out;
    append_sixels(out, picture, 1, SixelColors::percent);
    const DecodedSixels decoded = decode_sixels(out);
    ASSERT_TRUE(decoded.error.empty()) << decoded.error << " at " << width << "x" << height;
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);
    int wrong = 0;
    for (std::size_t i = 0; i < picture.colors.size(); ++i) wrong += decoded.registers[i] != picture.colors[i];
    EXPECT_EQ(wrong, 0) << width << "x" << height;
  }
}

TEST(SixelEncoder, RunsAreCountedAndTheEmptyEndOfALineIsLeftOut) {
  Picture picture{12, 1, std::vector<std::uint8_t>(12, 4)};
  picture.colors[0] = 1;
  std::string out;
  append_sixels(out, picture, 1, SixelColors::percent);
  // Colour 1 at the first pixel only; colour 4 after an empty one, then 11 in a run.
  EXPECT_NE(out.find("#1@$#4?!11@\x1b\\"), std::string::npos) << out;
}

// A shrunk picture's sixel images take up to 255 registers of colours of their own, and an
// image of what changed leaves the other pixels as they are.
TEST(SixelEncoder, ImagesOfManyRegistersKeepEachPixelInItsRegister) {
  std::vector<Rgb> registers;
  for (int n = 0; n < 255; ++n) {
    registers.push_back({static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(255 - n), static_cast<std::uint8_t>(n * 7)});
  }
  std::vector<std::uint8_t> pixels(37 * 11);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = i % 5 == 3 ? sixel_nothing : static_cast<std::uint8_t>((i * 97) % 255);
  }
  for (SixelColors form : {SixelColors::percent, SixelColors::bytes}) {
    std::string out;
    append_sixel_image(out, pixels.data(), 37, 11, registers, 1, form);
    const DecodedSixels decoded = decode_sixels(out);
    ASSERT_TRUE(decoded.error.empty()) << decoded.error;
    ASSERT_EQ(decoded.width, 37);
    ASSERT_EQ(decoded.height, 11);
    int wrong = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      wrong += decoded.registers[i] != (pixels[i] == sixel_nothing ? -1 : pixels[i]);
    }
    EXPECT_EQ(wrong, 0);
    const auto level = [&](int value) { return form == SixelColors::bytes ? value : sixel_percent(value); };
    EXPECT_EQ(decoded.colors[200], (std::array<int, 4>{form == SixelColors::bytes ? 3 : 2, level(200), level(55), level(200 * 7 % 256)}));
  }
}

// The colours of a tile brought down to its registers: all of them where they are few
// enough; else each pixel in the mean of the box of colours it fell in, the boxes split
// where the colours spread widest.
TEST(ColorReduction, FewColoursStayAsTheyAreManyFallIntoTheirBoxes) {
  std::vector<std::uint32_t> values;
  for (int n = 0; n < 1000; ++n) values.push_back(rgb_value(static_cast<std::uint8_t>(n % 5 * 50), 0, 0));
  std::vector<std::uint8_t> indices;
  std::vector<Rgb> colors = reduce_colors(values, 16, indices);
  ASSERT_EQ(colors.size(), 5u);
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(rgb_value(colors[indices[i]].red, colors[indices[i]].green, colors[indices[i]].blue), values[i]);
  }
  // Shades of red and shades of blue, three registers: the reds in one box (the widest
  // spread is between red and blue), the blues split in two.
  values.clear();
  for (int n = 0; n < 40; ++n) values.push_back(rgb_value(static_cast<std::uint8_t>(200 + n), 0, 0));
  for (int n = 0; n < 40; ++n) values.push_back(rgb_value(0, 0, static_cast<std::uint8_t>(100 + 3 * n)));
  colors = reduce_colors(values, 3, indices);
  ASSERT_EQ(colors.size(), 3u);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Rgb& color = colors[indices[i]];
    const bool red = i < 40;
    EXPECT_EQ(color.red > 0, red) << i;
    EXPECT_EQ(color.blue > 0, !red) << i;
  }
  const Rgb& reds = colors[indices[0]];
  EXPECT_EQ(reds.red, 220);  // the mean of 200 to 239, to the nearest
}

std::string base64_decoded(const std::string& text) {
  static const std::string digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned value = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    value = value << 6 | static_cast<unsigned>(digits.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

TEST(KittyPicture, Base64IsTheStandardOne) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {std::string("\xff\xfe\x00", 3), "//4A"}};
  for (const auto& [bytes, text] : cases) {
    std::string out;
    append_base64(out, bytes);
    EXPECT_EQ(out, text);
  }
}

TEST(KittyPicture, AnImageIsOnePngInChunksUnderItsIdShownWhereTheCursorIs) {
  const Picture picture = patterned(1280, 960);
  std::string out;
  ASSERT_TRUE(append_kitty_picture(out, picture, 7401));
  std::string data;
  std::size_t at = 0;
  int chunks = 0;
  while (at < out.size()) {
    ASSERT_EQ(out.substr(at, 3), "\x1b_G");
    const std::size_t end = out.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    const std::string chunk = out.substr(at + 3, end - at - 3);
    const std::size_t semicolon = chunk.find(';');
    const std::string control = chunk.substr(0, semicolon);
    const std::string payload = chunk.substr(semicolon + 1);
    EXPECT_LE(payload.size(), 4096u);
    const bool last = end + 2 == out.size();
    if (chunks == 0) {
      EXPECT_EQ(control, std::string("a=T,f=100,i=7401,p=1,q=2,C=1,") + (last ? "m=0" : "m=1"));
    } else {
      EXPECT_EQ(control, last ? "m=0" : "m=1");
    }
    data += payload;
    at = end + 2;
    ++chunks;
  }
  EXPECT_GT(chunks, 1);
  std::filesystem::create_directories(VORELINT_TEST_OUTPUT);
  const std::string path = std::string(VORELINT_TEST_OUTPUT) + "/kitty-frame.png";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const std::string png = base64_decoded(data);
  std::fwrite(png.data(), 1, png.size(), file);
  std::fclose(file);
  const std::optional<Picture> back = read_png(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 1280);
  EXPECT_EQ(back->height, 960);
  EXPECT_TRUE(back->colors == picture.colors);
}

}  // namespace

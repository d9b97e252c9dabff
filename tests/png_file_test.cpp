// The picture tool's PNG files: 4-bit indexed, in the screen's 16-colour palette.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files/png_file.h"

namespace {

std::string output_path(const std::string& name) {
  std::filesystem::path folder = std::filesystem::path(VORELINT_TEST_OUTPUT) / "png_file";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// All 16 colours in every position, in a width that is odd, so that the last byte of a
// row holds only one pixel.
Picture sixteen_colours() {
  Picture picture;
  picture.width = 37;
  picture.height = 5;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.colors.push_back(static_cast<std::uint8_t>((x * 7 + y * 3) % 16));
    }
  }
  return picture;
}

// The 16 colours: 0 or 170 a channel for 0 to 7 (brown 170, 85, 0), 85 or 255 for 8 to 15.
const png_color expected_palette[16] = {
    {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},   {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
};

TEST(PngFile, RoundTripKeepsEveryColourNumber) {
  std::string path = output_path("round-trip.png");
  Picture picture = sixteen_colours();
  std::string error;
  ASSERT_TRUE(write_png(path, picture, error)) << error;
  std::optional<Picture> back = read_png(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, picture.width);
  EXPECT_EQ(back->height, picture.height);
  EXPECT_EQ(back->colors, picture.colors);
}

TEST(PngFile, IsFourBitIndexedWithTheSixteenColourPalette) {
  std::string path = output_path("palette.png");
  std::string error;
  ASSERT_TRUE(write_png(path, sixteen_colours(), error)) << error;

  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    FAIL() << "libpng could not read " << path;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  EXPECT_EQ(png_get_image_width(png, info), 37u);
  EXPECT_EQ(png_get_image_height(png, info), 5u);
  EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png_get_bit_depth(png, info), 4);
  png_colorp colors = nullptr;
  int count = 0;
  ASSERT_TRUE(png_get_PLTE(png, info, &colors, &count) & PNG_INFO_PLTE);
  ASSERT_EQ(count, 16);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(colors[i].red, expected_palette[i].red) << "colour " << i;
    EXPECT_EQ(colors[i].green, expected_palette[i].green) << "colour " << i;
    EXPECT_EQ(colors[i].blue, expected_palette[i].blue) << "colour " << i;
  }
  EXPECT_FALSE(png_get_valid(png, info, PNG_INFO_tRNS));
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
}

TEST(PngFile, UnwritablePathFailsWithAMessage) {
  std::string path = output_path("no-such-folder/picture.png");
  std::string error;
  EXPECT_FALSE(write_png(path, sixteen_colours(), error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PngFile, ReadingAMissingOrForeignFileGivesNothing) {
  EXPECT_FALSE(read_png(output_path("missing.png")).has_value());
  std::string path = output_path("not-a-png.png");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("plain text", file);
  std::fclose(file);
  EXPECT_FALSE(read_png(path).has_value());
}

}  // namespace

// The picture tool's PNG files: 4-bit indexed, in the screen's 16-colour palette.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files/png_file.h"

namespace {

// Makes the folder on each call, so a test can open the returned path for writing straight away.
// Only png_file itself is created: a folder inside the name is left to the caller.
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
      // 7 has no factor in common with 16, so any 16 neighbours in a row hold all 16 colours: row
      // 0 starts 0, 7, 14, 5, and row 1 starts 3, 10, 1, 8. Pixels are stored row by row, 185 in
      // all.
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

// Reads the file with libpng itself instead of read_png, because the round trip compares only
// sizes and colour numbers and would also pass with another bit depth or palette.
TEST(PngFile, IsFourBitIndexedWithTheSixteenColourPalette) {
  std::string path = output_path("palette.png");
  std::string error;
  ASSERT_TRUE(write_png(path, sixteen_colours(), error)) << error;

  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so this must stand before the first call that
  // reads the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    FAIL() << "libpng could not read " << path;
  }
  png_init_io(png, file);
  // Reads the chunks before the pixel data, which is enough for the size, the palette and the
  // transparency; no pixels are decoded.
  png_read_info(png, info);
  EXPECT_EQ(png_get_image_width(png, info), 37u);
  EXPECT_EQ(png_get_image_height(png, info), 5u);
  EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png_get_bit_depth(png, info), 4);
  png_colorp colors = nullptr;
  int count = 0;
  // The palette belongs to the info struct, so the colours are compared before that is destroyed.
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
  // output_path does not create no-such-folder, so the file cannot be opened for writing. The
  // message has to contain the path.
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
  // Ten bytes, more than the 8 of a PNG signature, so the file is refused for its content and not
  // for being too short.
  std::fputs("plain text", file);
  std::fclose(file);
  EXPECT_FALSE(read_png(path).has_value());
}

}  // namespace

namespace {

// The pHYs chunk of a PNG file: pixels a unit across and down, or 0 and 0 without one.
std::pair<png_uint_32, png_uint_32> pixels_per_unit(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {0, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_uint_32 across = 0, down = 0;
  // After a libpng error control returns here with a nonzero value, skips the block and still
  // reaches the clean-up below.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    int unit = 0;
    if (!png_get_pHYs(png, info, &across, &down, &unit)) across = down = 0;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return {across, down};
}

TEST(PngFile, TallPixelsAreMarkedSoThatViewersShowTheTextScreenAt4To3) {
  std::string tall = output_path("tall/text.png"), square = output_path("tall/graphics.png");
  // write_new_png picks another name when the one asked for is taken, so files of an earlier run
  // are removed first.
  std::filesystem::remove_all(std::filesystem::path(tall).parent_path());
  std::filesystem::create_directories(std::filesystem::path(tall).parent_path());
  std::string error;
  ASSERT_TRUE(write_new_png(tall, sixteen_colours(), PixelShape::tall, error)) << error;
  ASSERT_TRUE(write_new_png(square, sixteen_colours(), PixelShape::square, error)) << error;
  // 640 / 6 by 400 / 5 units: 4:3.
  EXPECT_EQ(pixels_per_unit(tall), std::make_pair(png_uint_32{6}, png_uint_32{5}));
  EXPECT_EQ(pixels_per_unit(square), std::make_pair(png_uint_32{0}, png_uint_32{0}));
  EXPECT_EQ(read_png(tall)->colors, sixteen_colours().colors);
}

TEST(PngFile, ANewPictureNeverReplacesAFileOfItsName) {
  std::filesystem::path folder = std::filesystem::path(output_path("new")).replace_filename("new");
  // Leftovers of an earlier run would shift the numbers expected below: with shot-2 to shot-4
  // still there, the first new file would be shot-5.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string wanted = (folder / "shot.png").string();
  {
    std::FILE* file = std::fopen(wanted.c_str(), "wb");
    std::fputs("someone's file", file);
    std::fclose(file);
  }
  std::string error;
  std::vector<std::string> taken;
  for (int i = 0; i < 3; ++i) {
    // write_new_png stores the name it chose in path, so each round starts again from the wanted
    // name.
    std::string path = wanted;
    ASSERT_TRUE(write_new_png(path, sixteen_colours(), PixelShape::square, error)) << error;
    taken.push_back(path);
  }
  // The file already there counts as the first, so numbering starts at 2.
  EXPECT_EQ(taken, (std::vector<std::string>{(folder / "shot-2.png").string(),
                                             (folder / "shot-3.png").string(),
                                             (folder / "shot-4.png").string()}));
  std::FILE* file = std::fopen(wanted.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char text[32] = {};
  const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  EXPECT_EQ(std::string(text, length), "someone's file");
  std::size_t files = 0;
  // Adds 1 for each regular file: the original and the three new pictures make 4.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 4u);  // no temporary file left
}

}  // namespace

// The picture tool as a program: vorelint-shot [--state] [--max-polls N] KEYS OUT.png.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "files/png_file.h"
#include "screen/face.h"
#include "shot/shot_options.h"
#include "support/gif_frames.h"
#include "support/screen_check.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  std::string output;  // what it wrote on standard output
  std::string errors;  // and on standard error
};

std::string quoted(const std::string& argument) {
  std::string text = "'";
  for (char c : argument) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

std::string slurp(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class PictureTool : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::path(VORELINT_TEST_OUTPUT) / "picture_tool" / test->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    picture = (folder / "out.png").string();
    gif = (folder / "out.gif").string();
  }

  ToolRun run(const std::vector<std::string>& arguments) {
    std::string command = quoted(VORELINT_SHOT);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " >" + quoted((folder / "stdout").string());
    command += " 2>" + quoted((folder / "stderr").string());
    int result = std::system(command.c_str());
    ToolRun tool;
    tool.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    tool.output = slurp(folder / "stdout");
    tool.errors = slurp(folder / "stderr");
    return tool;
  }

  // Reads the picture the tool wrote into written; it must be there, width x height.
  ::testing::AssertionResult wrote_picture(int width, int height) {
    written = read_png(picture);
    if (!written) return ::testing::AssertionFailure() << "no picture read from " << picture;
    if (written->width != width || written->height != height) {
      return ::testing::AssertionFailure() << "a picture of " << written->width << " x "
                                           << written->height << ", not " << width << " x "
                                           << height;
    }
    return ::testing::AssertionSuccess();
  }

  // The picture the tool wrote, checked against the same keys run here in the test.
  void expect_same_as_in_process(const std::string& keys) {
    std::optional<Picture> from_tool = read_png(picture);
    ASSERT_TRUE(from_tool.has_value());
    run_keys(keys);
    EXPECT_TRUE(same_picture(*from_tool, screen_picture(), "picture-tool"));
  }

  fs::path folder;
  std::string picture;
  std::string gif;
  std::optional<Picture> written;
};

int color_at(const Picture& p, int x, int y) { return p.colors[y * p.width + x]; }

TEST_F(PictureTool, StartUpScreenIsWrittenAsAGraphicsPicture) {
  ToolRun tool = run({"", picture});
  EXPECT_EQ(tool.status, 0) << tool.errors;
  ASSERT_TRUE(wrote_picture(640, 480));
  EXPECT_EQ(color_at(*written, 149, 240), 14);  // the frame
  EXPECT_EQ(color_at(*written, 639, 479), 14);
  EXPECT_EQ(color_at(*written, 400, 300), 8);   // the viewport's fill
  EXPECT_EQ(color_at(*written, 7, 417), 13);    // the ring of the monogram
  expect_same_as_in_process("");
}

TEST_F(PictureTool, DefaultFigureIsDrawnIntoThePicture) {
  ToolRun tool = run({"886", picture});
  EXPECT_EQ(tool.status, 0) << tool.errors;
  ASSERT_TRUE(wrote_picture(640, 480));
  // Thousands of the 102 x 238 points lie in the viewport, on its fill of colour 8.
  int drawn = 0;
  for (int y = 1; y <= 478; ++y) {
    for (int x = 150; x <= 638; ++x) drawn += color_at(*written, x, y) != 8;
  }
  EXPECT_GT(drawn, 1000);
  expect_same_as_in_process("886");
}

TEST_F(PictureTool, QuitLeavesATextModePicture) {
  ToolRun tool = run({"86", picture});
  EXPECT_EQ(tool.status, 0) << tool.errors;
  ASSERT_TRUE(wrote_picture(640, 400));
  expect_same_as_in_process("86");
}

TEST_F(PictureTool, EndlessCycleStopsAtThePollLimitWithStatusThree) {
  // Six "2" from Color border reach "Infinitive cicle"; "6" opens it, "+" sets YES, "4"
  // leaves; "2" selects GO and "6" starts the cycle, which no key ever stops.
  ToolRun tool = run({"--max-polls", "1000", "2222226+426", picture});
  EXPECT_EQ(tool.status, 3) << tool.errors;
  ASSERT_TRUE(wrote_picture(640, 480));
}

// A replay waits for its keys' longest <after N> by itself, from the default up to a
// bound: a script that waits for ever (10^18 polls) ends there, as --max-polls lets it.
TEST(ReplayPollLimit, IsWhatTheKeysNeedFromTheDefaultUpToTheBound) {
  const std::int64_t cases[][2] = {
      {pressed_when_waiting, default_max_polls}, {0, default_max_polls},
      {default_max_polls - 1, default_max_polls}, {default_max_polls + 1, default_max_polls + 1},
      {5000000000, 5000000000}, {replay_poll_bound, replay_poll_bound},
      {replay_poll_bound + 1, replay_poll_bound}, {999999999999999999, replay_poll_bound},
  };
  for (const auto& c : cases) EXPECT_EQ(replay_poll_limit(c[0]), c[1]) << c[0];
}

TEST_F(PictureTool, BadCommandLinesStopWithStatusTwoAndWriteNothing) {
  const std::vector<std::vector<std::string>> bad = {
      {"<foo>", picture},                  // unknown key name
      {"88<enter", picture},               // unclosed '<'
      {"--bogus", "886", picture},         // unknown option
      {"886", picture, "--max-polls"},     // --max-polls without a number
      {"--max-polls", "many", "886", picture},
      {"--max-polls", "-5", "886", picture},
      {"886"},                             // no picture
      {},                                  // nothing at all
      {"886", picture, "extra"},           // one operand too many
      {"886", picture, "--gif"},           // --gif without a file
      {"--frame-every", "100", "886", picture},  // --frame-every without --gif
      {"--gif", gif, "--frame-every", "0", "886", picture},
      {"--gif", gif, "--frame-every", "some", "886", picture},
  };
  for (const auto& arguments : bad) {
    std::string shown;
    for (const std::string& a : arguments) shown += "[" + a + "] ";
    ToolRun tool = run(arguments);
    EXPECT_EQ(tool.status, 2) << shown;
    EXPECT_NE(tool.errors.find("usage"), std::string::npos) << shown << tool.errors;
    EXPECT_FALSE(fs::exists(picture)) << shown;
    EXPECT_FALSE(fs::exists(gif)) << shown;
  }
}

TEST_F(PictureTool, UnwritablePictureStopsWithStatusFour) {
  ToolRun tool = run({"", (folder / "missing" / "out.png").string()});
  EXPECT_EQ(tool.status, 4);
  EXPECT_NE(tool.errors.find("missing"), std::string::npos) << tool.errors;
}

// The frames of vorelint-shot --gif, each against the screen of the same keys run here and
// stopped where the frame was taken: before each key (after `polls` when pressed while
// drawing), and after every `every` polls, which --max-polls one less stops at.
struct ExpectedFrame {
  std::string keys;
  std::int64_t polls;  // -1: run to the end of the keys
  int delay;
};

void expect_frames(const std::string& path, const std::vector<ExpectedFrame>& expected) {
  std::optional<GifFrames> read = read_gif_frames(path);
  ASSERT_TRUE(read.has_value()) << path;
  ASSERT_EQ(read->frames.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ExpectedFrame& frame = expected[i];
    run_keys(frame.keys, frame.polls < 0 ? default_max_polls : frame.polls);
    EXPECT_TRUE(same_picture(read->frames[i], shown_picture(), "frame-" + std::to_string(i)))
        << "frame " << i << ": keys '" << frame.keys << "', polls " << frame.polls;
    EXPECT_EQ(read->delays[i], frame.delay) << "frame " << i;
  }
}

TEST_F(PictureTool, GifHasAFrameAtEveryKeyEveryNPollsAndTheEndWhichThePictureShows) {
  ToolRun tool = run({"--gif", gif, "--frame-every", "1000", "886", picture});
  EXPECT_EQ(tool.status, 0) << tool.errors;
  // The keys that the program waited for show half a second; 24 frames for the 24,276
  // points, 1/25 s each; the finished figure, which is the picture, 3 s.
  std::vector<ExpectedFrame> expected = {{"", -1, 50}, {"8", -1, 50}, {"88", -1, 50}};
  for (int k = 1; k <= 24; ++k) expected.push_back({"886", 1000 * k - 1, 4});
  expected.push_back({"886", -1, 300});
  expect_frames(gif, expected);
  ASSERT_TRUE(wrote_picture(640, 480));
  EXPECT_TRUE(same_picture(*written, read_gif_frames(gif)->frames.back(), "last-frame"));
}

TEST_F(PictureTool, GifFramesCountAgainFromAKeyPressedWhileDrawing) {
  ToolRun tool = run({"--gif", gif, "--frame-every", "1000", "886<after 2500>x", picture});
  EXPECT_EQ(tool.status, 0) << tool.errors;
  expect_frames(gif, {{"", -1, 50}, {"8", -1, 50}, {"88", -1, 50}, {"886", 999, 4},
                      {"886", 1999, 4}, {"886", 2500, 4}, {"886<after 2500>x", -1, 300}});
}

TEST_F(PictureTool, GifShowsTheClosingScreenAsTheWindowDoesAndTakesTwoThousandPollsByDefault) {
  ToolRun tool = run({"--gif", gif, "86", picture});
  EXPECT_EQ(tool.status, 0) << tool.errors;
  expect_frames(gif, {{"", -1, 50}, {"8", -1, 50}, {"86", -1, 300}});
  ASSERT_TRUE(wrote_picture(640, 400));

  tool = run({"--gif", gif, "--max-polls", "4500", "2222226+426", picture});
  EXPECT_EQ(tool.status, 3) << tool.errors;  // the endless cycle, stopped
  std::optional<GifFrames> read = read_gif_frames(gif);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->frames.size(), 11u + 2u + 1u);  // 11 keys, polls 2,000 and 4,000, the end
}

TEST_F(PictureTool, UnwritableGifStopsWithStatusFourBeforeTheRun) {
  ToolRun tool = run({"--gif", (folder / "missing" / "out.gif").string(), "886", picture});
  EXPECT_EQ(tool.status, 4);
  EXPECT_NE(tool.errors.find("missing"), std::string::npos) << tool.errors;
  EXPECT_FALSE(fs::exists(picture));
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The fields of ProgramState in the record's order, then the random source.
const std::vector<std::string> report_names = {
    "center_x",     "center_y",        "focus_distance", "angle_step",   "internal_color",
    "border_color", "angle_revolution", "curve_colors_text", "random_colors", "cycle_text",
    "endless_cycle", "menu_row",       "angle",          "point_count",  "last_key",
    "go_requested", "radius",          "sweep_limit",    "sweep_step",   "point_y",
    "point_x",      "distance_to_focus", "bend",         "bent_angle",   "point_color",
    "random_seed",
};

TEST_F(PictureTool, StateReportHasOneLineAFieldInTheRecordsOrder) {
  ToolRun tool = run({"--state", "", picture});
  EXPECT_EQ(tool.status, 0) << tool.errors;
  std::vector<std::string> lines = lines_of(tool.output);
  ASSERT_EQ(lines.size(), report_names.size()) << tool.output;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, lines[i].find(' ')), report_names[i]);
  }
  // The starting values, numbers as %.9g: 0.031 and 3.14 as their nearest singles.
  for (const char* line : {"center_x 250", "center_y 240", "focus_distance 200",
                           "angle_step 0.0309999995", "internal_color 8", "border_color 14",
                           "angle_revolution 3.1400001", "curve_colors_text \"RND\"",
                           "random_colors 1", "cycle_text \"NO\"", "endless_cycle 0",
                           "menu_row 3", "angle 0", "point_count 0", "last_key \"\"",
                           "go_requested 0", "random_seed 327680"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
  EXPECT_TRUE(fs::exists(picture));
}

TEST_F(PictureTool, StateReportShowsTheChangedTexts) {
  ToolRun tool = run({"--state", "2222226+4", picture});
  EXPECT_EQ(tool.status, 0) << tool.errors;
  std::vector<std::string> lines = lines_of(tool.output);
  for (const char* line : {"cycle_text \"YES\"", "endless_cycle 1", "menu_row 15",
                           "last_key \"4\""}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
}

TEST_F(PictureTool, WithoutStateItPrintsNothing) {
  ToolRun tool = run({"", picture});
  EXPECT_EQ(tool.status, 0);
  EXPECT_EQ(tool.output, "");
}

}  // namespace

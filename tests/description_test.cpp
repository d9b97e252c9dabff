// The words for what the screen shows, from the program's state and the figure's tally:
// the parameters as the panel shows them and how far the figure went, for each way a
// figure stands (none, being drawn, at the prompt, stopped, whole, erased; the endless
// cycle's rays begun again after each "go on").
#include <gtest/gtest.h>

#include <string>

#include "program/description.h"
#include "screen/face.h"
#include "screen/key_script.h"
#include "support/screen_check.h"

namespace {

// The picture tool's run of the script, its own <after N> at the end included.
void run_script(const std::string& script) {
  KeyScript keys = parse_key_script(script);
  ASSERT_EQ(keys.error, "");
  run_scripted(std::move(keys.keys), default_max_polls, keys.end_after);
}

const std::string defaults =
    "vorelint's bent rays with Color border 14, Internal color 8, Angle's step .03, Focus "
    "distance 200, Angle revolution 3.14, colours RND, endless cycle off. ";
const std::string endless_rch =
    "vorelint's bent rays with Color border 14, Internal color 8, Angle's step .03, Focus "
    "distance 200, Angle revolution 3.14, colours RCH, endless cycle on. ";

TEST(Description, SaysTheParametersAndHowFarTheFigureWent) {
  const struct {
    const char* keys;
    std::string words;
  } cases[] = {
      {"", defaults + "The viewport holds no figure."},
      {"886", defaults + "The figure is drawn whole: 102 rays, 24,276 points."},
      {"886<after 4999>", defaults + "The figure is being drawn: ray 22 of 102, 5,000 points so far."},
      {"886<after 237>", defaults + "The figure is being drawn: ray 1 of 102, 238 points so far."},
      {"886<after 238>", defaults + "The figure is being drawn: ray 2 of 102, 239 points so far."},
      {"886<after 1000>x", defaults + "The figure waits at the prompt CONTINUA (S/N) at ray 5 of 102, after 1,001 points."},
      {"886<after 1000>xN", defaults + "The figure was stopped at ray 5 of 102, after 1,001 points."},
      // The finite sweep goes on along the same ray.
      {"886<after 1000>xS<after 500>", defaults + "The figure is being drawn: ray 7 of 102, 1,502 points so far."},
      // The endless cycle goes on at a new ray: 5 rays begun in 1,001 points, 5 more.
      {"222226-426+426<after 1000>xS<after 1000>x",
       endless_rch + "The endless cycle waits at the prompt CONTINUA (S/N) after 10 rays, 2,002 points."},
      {"222226-426+426<after 1000>xN", endless_rch + "The endless cycle was stopped after 5 rays, 1,001 points."},
      // Leaving an item refills the viewport: the figure is gone.
      {"88626+4", "vorelint's bent rays with Color border 14, Internal color 9, Angle's step .03, "
                  "Focus distance 200, Angle revolution 3.14, colours RND, endless cycle off. "
                  "The viewport holds no figure."},
      {"86", defaults + "QUIT has shown the closing screen."},
  };
  for (const auto& c : cases) {
    run_script(c.keys);
    EXPECT_EQ(screen_description(), c.words) << "keys " << c.keys;
  }
}

TEST(Description, CountsTheFiniteSweepsRaysAsTheSweepSumsItsAngle) {
  EXPECT_EQ(finite_sweep_rays(3.14f, 0.031f), 102);
  EXPECT_EQ(finite_sweep_rays(0, 0.031f), 1);           // the angle 0 alone
  EXPECT_EQ(finite_sweep_rays(6.27f, 0.011f), 570);
  EXPECT_EQ(finite_sweep_rays(100000.0f, 0.001f), -1);  // the sum stops growing at 16,384
  EXPECT_EQ(finite_sweep_rays(3.14f, 0.031f, 50), -1);  // past the bound given
}

TEST(Description, GroupsThousands) {
  EXPECT_EQ(grouped(0), "0");
  EXPECT_EQ(grouped(999), "999");
  EXPECT_EQ(grouped(1000), "1,000");
  EXPECT_EQ(grouped(24276), "24,276");
  EXPECT_EQ(grouped(1234567890), "1,234,567,890");
}

}  // namespace

// What the programs write to a name a person gave: a regular file replaced whole, also
// through a link (which stays a link); a FIFO, a device or a descriptor written in place
// and never renamed over; names as long as a folder takes; a folder that takes no file
// named as the cause; nothing named left behind. All in a private folder of the test's.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/gif_file.h"
#include "files/png_file.h"
#include "files/file_destination.h"
#include "files/replaced_file.h"
#include "files/temporaries.h"
#include "support/gif_frames.h"

namespace {

namespace fs = std::filesystem;

fs::path fresh_folder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path folder = fs::path(VORELINT_TEST_OUTPUT) / "output_file" / test->name();
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Writes text to the name as the programs write every file; the error when it failed.
std::string write_named(const std::string& path, const std::string& text, bool as_new = false) {
  ReplacedFile out;
  std::string error;
  if (!begin_replacing(path, out, error, as_new)) return error;
  write_bytes_to(out, text.data(), text.size());
  return finish_replacing(out, error) ? "" : error;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What waits in a FIFO or a pipe, read without waiting for more. The files written here
// are smaller than a pipe holds, so that the writer never waits for the reader.
std::string drain(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string text;
  char buffer[4096];
  for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, count);
  return text;
}

// A FIFO with the test's own descriptor open for reading (and writing, so that opening
// it never waits and reading it never ends for want of a writer).
struct Fifo {
  std::string path;
  int fd = -1;
  explicit Fifo(const fs::path& name) : path(name.string()) {
    if (mkfifo(path.c_str(), 0600) == 0) fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  }
  ~Fifo() {
    if (fd >= 0) close(fd);
  }
  bool still_a_fifo() const { return fs::is_fifo(fs::symlink_status(path)); }
};

struct LinkCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> links;  // name, what it says, in order made
  const char* target;  // the regular file the name leads to, from the folder
  bool target_exists;
};

TEST(OutputFile, ALinkIsFollowedAndTheFileItLeadsToReplacedInItsOwnFolder) {
  const LinkCase cases[] = {
      {"a link beside its file", {{"out.png", "file.png"}}, "file.png", true},
      {"a link to another folder", {{"out.png", "other/file.png"}}, "other/file.png", true},
      {"an absolute link", {{"out.png", "ABSOLUTE/other/file.png"}}, "other/file.png", true},
      {"a link to a link", {{"step.png", "other/file.png"}, {"out.png", "step.png"}}, "other/file.png", true},
      {"a link to a file not there yet", {{"out.png", "other/new.png"}}, "other/new.png", false},
  };
  for (const LinkCase& c : cases) {
    const fs::path folder = fresh_folder();
    fs::create_directories(folder / "other");
    if (c.target_exists) put(folder / c.target, "the old picture");
    for (const auto& [name, says] : c.links) {
      std::string text = says;
      if (text.rfind("ABSOLUTE/", 0) == 0) text = (folder / text.substr(9)).string();
      fs::create_symlink(text, folder / name);
    }
    const std::vector<std::string> before = names_in(folder), before_other = names_in(folder / "other");
    EXPECT_EQ(write_named((folder / "out.png").string(), "the new picture"), "") << c.what;
    EXPECT_TRUE(fs::is_symlink(folder / "out.png")) << c.what;
    EXPECT_EQ(contents(folder / c.target), "the new picture") << c.what;
    EXPECT_EQ(names_in(folder), before) << c.what;
    std::vector<std::string> expected_other = before_other;
    if (!c.target_exists) expected_other.push_back(fs::path(c.target).filename().string());
    EXPECT_EQ(names_in(folder / "other"), expected_other) << c.what;
  }
}

TEST(OutputFile, AFifoAndADescriptorAreWrittenInPlaceAndStayWhatTheyWere) {
  const fs::path folder = fresh_folder();
  const Fifo fifo(folder / "fifo");
  ASSERT_GE(fifo.fd, 0);
  EXPECT_EQ(write_named(fifo.path, "through the FIFO"), "");
  EXPECT_EQ(drain(fifo.fd), "through the FIFO");
  EXPECT_TRUE(fifo.still_a_fifo());

  // /dev/stdout and /dev/fd/N lead to /proc/self/fd/N: written into the descriptor.
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  EXPECT_EQ(write_named("/proc/self/fd/" + std::to_string(ends[1]), "through the pipe"), "");
  EXPECT_EQ(drain(ends[0]), "through the pipe");
  close(ends[0]);
  close(ends[1]);
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"fifo"});
}

TEST(OutputFile, ThePictureToolsFilesGoThroughAFifoAsTheyAreWrittenToAFile) {
  const fs::path folder = fresh_folder();
  Picture picture{640, 480, std::vector<std::uint8_t>(640 * 480, 3)};
  picture.colors[1000] = 12;
  auto write_gif = [&](const std::string& path, std::string& error) {
    GifAnimation animation;
    if (!begin_animation(animation, path, false, error)) return false;
    add_frame(animation, picture.colors.data(), 0);
    return finish_animation(animation, 100, error);
  };
  std::string error;
  ASSERT_TRUE(write_png((folder / "file.png").string(), picture, error)) << error;
  ASSERT_TRUE(write_gif((folder / "file.gif").string(), error)) << error;
  const Fifo png(folder / "fifo.png"), gif(folder / "fifo.gif");
  EXPECT_TRUE(write_png(png.path, picture, error)) << error;
  EXPECT_TRUE(write_gif(gif.path, error)) << error;
  EXPECT_EQ(drain(png.fd), contents(folder / "file.png"));
  EXPECT_EQ(drain(gif.fd), contents(folder / "file.gif"));
  EXPECT_TRUE(png.still_a_fifo());
  EXPECT_TRUE(gif.still_a_fifo());
}

TEST(OutputFile, ADeviceIsWrittenInPlaceAndItsErrorsReported) {
  if (geteuid() != 0) {
    std::puts("SKIP: devices are made with mknod, which needs root; the FIFO and the descriptor "
              "cases cover writing in place");
    GTEST_SKIP();
  }
  const fs::path folder = fresh_folder();
  struct Device {
    const char* name;
    unsigned minor;  // of the memory devices, major 1: 3 takes everything, 7 is always full
    const char* error;
  };
  for (const Device& device : {Device{"null", 3, ""}, Device{"full", 7, "No space left on device"}}) {
    const std::string path = (folder / device.name).string();
    ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0666, makedev(1, device.minor)), 0) << path;
    const std::string error = write_named(path, std::string(100000, 'x'));
    if (*device.error) EXPECT_NE(error.find(device.error), std::string::npos) << error;
    else EXPECT_EQ(error, "");
    struct stat status {};
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << path << " is no longer a device";
    EXPECT_EQ(status.st_rdev, makedev(1, device.minor)) << path;
  }
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"full", "null"}));
}

TEST(OutputFile, NamesAsLongAsTheFolderTakesAreWrittenNewAndOverAFile) {
  const fs::path folder = fresh_folder();
  const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 8);
  const std::string name = std::string(static_cast<std::size_t>(longest) - 4, 'n') + ".png";
  EXPECT_EQ(write_named((folder / name).string(), "new"), "");
  EXPECT_EQ(write_named((folder / name).string(), "over it"), "");
  EXPECT_EQ(contents(folder / name), "over it");
  EXPECT_EQ(names_in(folder), std::vector<std::string>{name});
  const std::string error = write_named((folder / ("n" + name)).string(), "too long");
  EXPECT_NE(error.find("File name too long"), std::string::npos) << error;
}

// The message for a name in a folder that takes no file, written as a user who may not
// write there (as root, by a child that has become nobody).
std::string refused_as_user(const std::string& path, const fs::path& folder) {
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
    if (geteuid() != 0) chmod(folder.c_str(), 0555);
    std::string checked, error = write_named(path, "x");
    can_replace(path, checked);
    error += "\n" + checked;
    [[maybe_unused]] ssize_t written = write(ends[1], error.data(), error.size());
    _exit(0);
  }
  close(ends[1]);
  waitpid(child, nullptr, 0);
  const std::string message = drain(ends[0]);
  close(ends[0]);
  chmod(folder.c_str(), 0755);
  return message;
}

TEST(OutputFile, AFolderThatTakesNoFileIsNamedAsTheCause) {
  // In a folder of /tmp, which a user who is not the test's can reach, as the build
  // folder's may not be.
  char made[] = "/tmp/vorelint-output-XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const fs::path folder = made;
  const fs::path closed = folder / "closed";
  fs::create_directories(closed);
  chmod(closed.c_str(), 0755);
  chmod(folder.c_str(), 0755);
  const std::string in_closed = (closed / "out.png").string();
  const std::string refused = refused_as_user(in_closed, closed);
  const std::string cause = "no file can be made in the folder \"" + closed.string() + "\": Permission denied";
  // Once from writing, once from the check before a long run.
  EXPECT_EQ(refused, "cannot write \"" + in_closed + "\": " + cause + "\ncannot write \"" + in_closed +
                         "\": " + cause);

  const std::string missing = (folder / "missing" / "out.png").string();
  const std::string error = write_named(missing, "x");
  EXPECT_NE(error.find("no file can be made in the folder \"" + (folder / "missing").string() +
                       "\": No such file or directory"),
            std::string::npos)
      << error;
  std::string checked;
  EXPECT_FALSE(can_replace(folder.string(), checked));
  EXPECT_NE(checked.find("Is a directory"), std::string::npos) << checked;
  fs::remove_all(folder);
}

TEST(OutputFile, ANewFileGetsTheUsersModeAndAReplacedOneKeepsItsOwn) {
  const fs::path folder = fresh_folder();
  const mode_t old_mask = umask(022);
  EXPECT_EQ(write_named((folder / "new.png").string(), "x"), "");
  EXPECT_EQ(write_named((folder / "beside.png").string(), "x", true), "");
  umask(077);
  EXPECT_EQ(write_named((folder / "private.png").string(), "x"), "");
  put(folder / "kept.png", "old");
  chmod((folder / "kept.png").c_str(), 0640);
  EXPECT_EQ(write_named((folder / "kept.png").string(), "x"), "");
  umask(old_mask);
  const std::pair<const char*, fs::perms> modes[] = {
      {"new.png", static_cast<fs::perms>(0644)},
      {"beside.png", static_cast<fs::perms>(0644)},
      {"private.png", static_cast<fs::perms>(0600)},
      {"kept.png", static_cast<fs::perms>(0640)},
  };
  for (const auto& [name, mode] : modes) {
    EXPECT_EQ(fs::status(folder / name).permissions(), mode) << name;
  }
}

TEST(OutputFile, WhatASignalHandlerRemovesLeavesTheFolderAsItWas) {
  const fs::path folder = fresh_folder();
  put(folder / "old.png", "the old picture");
  for (bool as_new : {false, true}) {
    ReplacedFile out;
    std::string error;
    ASSERT_TRUE(begin_replacing((folder / "old.png").string(), out, error, as_new)) << error;
    write_bytes_to(out, "half a pic", 10);
    std::fflush(out.file);
    // A signal handler's removal, as the picture tool's on SIGTERM: what was written is
    // gone, whether the new file had a name or none.
    remove_temporaries();
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"old.png"});
    EXPECT_EQ(contents(folder / "old.png"), "the old picture");
    abandon_replacing(out);
  }
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"old.png"});
}

TEST(OutputFile, TwoNamesOfOneFileAreFoundTheSame) {
  const fs::path folder = fresh_folder();
  put(folder / "a.png", "a");
  put(folder / "b.png", "b");
  fs::create_hard_link(folder / "a.png", folder / "hard.png");
  fs::create_symlink("a.png", folder / "soft.png");
  fs::create_symlink("later.png", folder / "to-later.png");
  const std::string at = folder.string() + "/";
  struct Pair {
    std::string one, other;
    bool same;
  };
  const Pair pairs[] = {
      {at + "a.png", at + "a.png", true},
      {at + "a.png", at + "./a.png", true},
      {at + "a.png", at + "hard.png", true},
      {at + "a.png", at + "soft.png", true},
      {at + "later.png", at + "../" + folder.filename().string() + "/later.png", true},
      {at + "later.png", at + "to-later.png", true},
      {at + "a.png", at + "b.png", false},
      {at + "later.png", at + "sooner.png", false},
      {at + "a.png", at + "later.png", false},
  };
  for (const Pair& pair : pairs) {
    EXPECT_EQ(same_file_named(pair.one, pair.other), pair.same) << pair.one << " and " << pair.other;
    EXPECT_EQ(same_file_named(pair.other, pair.one), pair.same) << pair.other << " and " << pair.one;
  }
}

}  // namespace

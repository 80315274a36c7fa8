// Staging the shipped server into the local data folder, on real folders.
#include <gtest/gtest.h>

#include "platform/os/environment.hpp"
#include "supervisor/sidecar_staging.hpp"
#include "test_support.hpp"

namespace kav {
namespace {
namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// Fixture giving each staging test a home and a local data folder under its temporary root, a fake
// executable folder, and the temporary root as working directory.
class Staging : public testing::Test {
 protected:
  void SetUp() override {
    // Unset so that only the two variables set below choose where the data folder lies.
    env_.unset("XDG_DATA_HOME");
    env_.set("HOME", (temp_.path() / "home").string());
    env_.set("LOCALAPPDATA", (temp_.path() / "local").string());
    os::override_executable_dir(exe_);
    // Relative data folders (empty HOME) then land inside the temporary folder.
    old_cwd_ = fs::current_path();
    // The previous directory is saved just before so TearDown can go back; the working directory
    // is process-wide and would otherwise carry over into later tests.
    fs::current_path(temp_.path());
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    os::override_executable_dir(std::nullopt);
  }

  // Writes the smallest folder the search accepts: the archive plus an executable jre/bin/java,
  // with two deeper runtime files to show the whole tree is copied.
  void ship_complete_sidecar(const fs::path& dir) {
    write_file(dir / "backend.jar", "new jar");
    write_file(dir / "jre/bin/java", "#!/bin/sh\n", /*executable=*/true);
    write_file(dir / "jre/lib/modules", "modules");
    write_file(dir / "jre/conf/security/java.policy", "policy");
  }

  test::TempDir temp_;
  test::ScopedEnv env_;
  fs::path old_cwd_;
  fs::path exe_ = temp_.path() / "app";
  fs::path shipped_ = exe_ / "resources" / "sidecar";
  // Where staging is expected to land: the data folder under the LOCALAPPDATA value set in SetUp.
  fs::path staged_ = temp_.path() / "local" / "Kavelund" / "sidecar";
};

// A fresh copy keeps the launcher's owner-execute bit and logs exactly two lines: source and
// target first, then success.
TEST_F(Staging, FreshCopyKeepsTheLauncherExecutableAndLogs) {
  ship_complete_sidecar(shipped_);
  ASSERT_TRUE(stage_sidecar());
  EXPECT_EQ(read_file(staged_ / "backend.jar"), "new jar");
  EXPECT_EQ(read_file(staged_ / "jre/lib/modules"), "modules");
  EXPECT_EQ(read_file(staged_ / "jre/conf/security/java.policy"), "policy");
  EXPECT_NE(fs::status(staged_ / "jre/bin/java").permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(test::desktop_log_messages(),
            (std::vector<std::string>{"Staging sidecar from " + shipped_.string() + " to " + staged_.string(),
                                      "Sidecar staged successfully in LocalAppData"}));
}

// The file only present in the old staged runtime must vanish, so the runtime is replaced rather
// than merged over.
TEST_F(Staging, SecondStagingReplacesTheArchiveAndRemovesTheOldRuntime) {
  write_file(staged_ / "backend.jar", "old jar");
  write_file(staged_ / "jre/bin/java", "old launcher", true);
  write_file(staged_ / "jre/lib/only-in-old-runtime", "stale");
  ship_complete_sidecar(shipped_);
  ASSERT_TRUE(stage_sidecar());
  EXPECT_EQ(read_file(staged_ / "backend.jar"), "new jar");
  EXPECT_EQ(read_file(staged_ / "jre/bin/java"), "#!/bin/sh\n");
  EXPECT_FALSE(fs::exists(staged_ / "jre/lib/only-in-old-runtime"));
}

// shipped_ is searched first but has no launcher, so the staged archive can only come from
// exe_/sidecar.
TEST_F(Staging, ShippedFolderWithoutLauncherIsPassedOverForTheNextOne) {
  write_file(shipped_ / "backend.jar", "incomplete");
  write_file(shipped_ / "jre/lib/modules", "");
  ship_complete_sidecar(exe_ / "sidecar");
  ASSERT_TRUE(stage_sidecar());
  EXPECT_EQ(read_file(staged_ / "backend.jar"), "new jar");
}

TEST_F(Staging, AnUnreadableRuntimeFileStopsTheCopyAndLeavesThePartialCopy) {
  ship_complete_sidecar(shipped_);
  // A link to a missing file makes the runtime copy fail with ENOENT; what was already copied, the
  // archive and jre/lib, stays in place.
  fs::create_symlink(temp_.path() / "nowhere", shipped_ / "jre/lib/broken-link");
  const auto staged = stage_sidecar();
  ASSERT_FALSE(staged);
  EXPECT_EQ(staged.error(), "Failed to copy JRE to LocalAppData: No such file or directory");
  EXPECT_EQ(read_file(staged_ / "backend.jar"), "new jar");
  EXPECT_TRUE(fs::is_directory(staged_ / "jre/lib"));
  // Returned, not logged: the boot loop logs it as the attempt's failure.
  EXPECT_EQ(test::desktop_log_messages().size(), 1u);
}

TEST_F(Staging, ACopyThatComesOutIncompleteFailsValidation) {
  // The shipped runtime is a link into the staged one: removing the old staged
  // runtime leaves nothing to copy, though the source looked complete.
  write_file(staged_ / "jre/bin/java", "old launcher", true);
  write_file(shipped_ / "backend.jar", "new jar");
  fs::create_directories(shipped_);
  // shipped_/jre resolves into staged_/jre, so clearing the staged runtime before the copy also
  // empties the source.
  fs::create_directory_symlink(staged_ / "jre", shipped_ / "jre");
  const auto staged = stage_sidecar();
  ASSERT_FALSE(staged);
  EXPECT_EQ(staged.error(), "LocalAppData sidecar validation failed after copy");
  EXPECT_EQ(test::desktop_log_messages().back(), "LocalAppData sidecar validation failed after copy");
}

TEST_F(Staging, AProgramInstalledInItsDataFolderIsNotStagedOntoItself) {
  // The executable sits in the data folder, so its "sidecar" is the staged one.
  const fs::path data = temp_.path() / "local" / "Kavelund";
  // The executable's sidecar candidate is now the staged folder itself, so its files must stay
  // untouched and only the already-in-place line is logged.
  os::override_executable_dir(data);
  ship_complete_sidecar(staged_);
  ASSERT_TRUE(stage_sidecar());
  EXPECT_EQ(read_file(staged_ / "backend.jar"), "new jar");
  EXPECT_EQ(read_file(staged_ / "jre/lib/modules"), "modules");
  EXPECT_TRUE(fs::exists(staged_ / "jre/bin/java"));
  EXPECT_EQ(test::desktop_log_messages(),
            std::vector<std::string>{"Sidecar already in place in " + staged_.string() + "; nothing to stage"});
}

// A 64 KiB tmpfs cannot hold a 1 MiB archive, so the write fails with ENOSPC, and the target
// folder must be left empty, without a half-written backend.jar.
TEST_F(Staging, AFullDiskIsReportedAsSuchAndLeavesNoPartialFile) {
  test::SmallFileSystem disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  env_.set("LOCALAPPDATA", disk.path().string());
  const fs::path staged = disk.path() / "Kavelund" / "sidecar";
  ship_complete_sidecar(shipped_);
  // Replaces the archive with 1 << 20 = 1048576 bytes, sixteen times the disk's size.
  write_file(shipped_ / "backend.jar", std::string(1 << 20, 'j'));
  const auto result = stage_sidecar();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Failed to copy backend.jar to LocalAppData: No space left on device");
  EXPECT_TRUE(fs::is_empty(staged)) << "a partial copy was left";
}

// Two early exits: no shipped folder at all, which logs nothing, then no local data folder, which
// returns one wording and logs another.
TEST_F(Staging, FailuresBeforeAnyCopy) {
  EXPECT_EQ(stage_sidecar().error(), "Bundled sidecar not found in application resources");
  EXPECT_TRUE(test::desktop_log_messages().empty());

  ship_complete_sidecar(shipped_);
  env_.unset("LOCALAPPDATA");
  env_.set("HOME", "");
  const auto staged = stage_sidecar();
  EXPECT_EQ(staged.error(), "LOCALAPPDATA is not set; cannot stage sidecar");
  // Without a local data folder the log lands in the relative .kavelund.
  EXPECT_EQ(test::desktop_log_messages().back(), "LOCALAPPDATA is missing; cannot stage sidecar");
  // The relative log folder resolves inside temp_ because SetUp moved the working directory there.
  EXPECT_TRUE(fs::exists(temp_.path() / ".kavelund/logs/desktop-backend.log"));
}

}  // namespace
}  // namespace kav

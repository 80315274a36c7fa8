// The data folder, the candidate list and the launcher and archive searches,
// against real folders under a temporary root.
#include <gtest/gtest.h>

#include "platform/os/environment.hpp"
#include "supervisor/sidecar_paths.hpp"
#include "test_support.hpp"

namespace kav {
namespace {
namespace fs = std::filesystem;
using test::write_file;

// Fixture for the search tests: each test starts with the four variables that choose the data
// folder unset and the executable folder pointed at a folder under the temporary root.
class SidecarSearch : public testing::Test {
 protected:
  // Unsetting all four first means a test sees only the variables it sets itself; env_ restores
  // the originals when the fixture is destroyed.
  void SetUp() override {
    for (const char* name : {"LOCALAPPDATA", "XDG_DATA_HOME", "HOME", "USERPROFILE"}) env_.unset(name);
    os::override_executable_dir(exe_);
  }
  // Clears the override so later tests see the real executable folder again.
  void TearDown() override { os::override_executable_dir(std::nullopt); }

  fs::path root() const { return temp_.path(); }

  test::TempDir temp_;
  test::ScopedEnv env_;
  // Declared after temp_, so temp_ is built first and its path exists when this initializer runs;
  // moving this member above temp_ would read an unbuilt object.
  fs::path exe_ = temp_.path() / "app" / "bin";
};

TEST_F(SidecarSearch, FoldersAndCandidatesFollowTheEnvironment) {
  const fs::path exe = exe_;
  // The three folders beside the executable; every expected candidate list has them in this order,
  // between the local folder and the home copy.
  const auto shipped = std::vector<fs::path>{exe / "resources" / "sidecar", exe / "sidecar",
                                             exe / ".." / "Resources" / "sidecar"};
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::optional<std::string>>> env;
    fs::path data_dir;
    std::vector<fs::path> candidates;
  };
  // Folder values for the variables, all under the temporary root, so each expected path is
  // absolute and private to this test.
  const std::string F = (root() / "F").string();
  const std::string H = (root() / "H").string();
  const std::string U = (root() / "U").string();
  const std::string X = (root() / "X").string();
  // Builds an expected list as front entries, then the shipped ones, then back entries; with one
  // front and one back entry the result has five paths, the local folder first and the home copy
  // last.
  auto with = [&](std::vector<fs::path> front, std::vector<fs::path> back) {
    front.insert(front.end(), shipped.begin(), shipped.end());
    front.insert(front.end(), back.begin(), back.end());
    return front;
  };
  // In the last case HOME is empty, so there is neither a local nor a home entry and the list
  // holds only the three shipped folders.
  const Case cases[] = {
      {"LOCALAPPDATA wins over XDG_DATA_HOME",
       {{"LOCALAPPDATA", F}, {"XDG_DATA_HOME", X}, {"HOME", H}},
       fs::path(F) / "Kavelund",
       with({fs::path(F) / "Kavelund" / "sidecar"}, {fs::path(H) / ".Kavelund" / "sidecar"})},
      {"LOCALAPPDATA set to empty counts as set (relative paths)",
       {{"LOCALAPPDATA", ""}, {"HOME", H}},
       fs::path("Kavelund"),
       with({fs::path("Kavelund") / "sidecar"}, {fs::path(H) / ".Kavelund" / "sidecar"})},
      {"XDG_DATA_HOME when absolute",
       {{"XDG_DATA_HOME", X}, {"HOME", H}},
       fs::path(X) / "Kavelund",
       with({fs::path(X) / "Kavelund" / "sidecar"}, {fs::path(H) / ".Kavelund" / "sidecar"})},
      {"a relative XDG_DATA_HOME is ignored: home's .local/share",
       {{"XDG_DATA_HOME", "rel/data"}, {"HOME", H}},
       fs::path(H) / ".local" / "share" / "Kavelund",
       with({fs::path(H) / ".local" / "share" / "Kavelund" / "sidecar"}, {fs::path(H) / ".Kavelund" / "sidecar"})},
      {"USERPROFILE when HOME is unset",
       {{"USERPROFILE", U}},
       fs::path(U) / ".local" / "share" / "Kavelund",
       with({fs::path(U) / ".local" / "share" / "Kavelund" / "sidecar"}, {fs::path(U) / ".Kavelund" / "sidecar"})},
      {"HOME that is not valid Unicode counts as unset",
       {{"HOME", std::string("/tmp/\xff\xfe")}, {"USERPROFILE", U}},
       fs::path(U) / ".local" / "share" / "Kavelund",
       with({fs::path(U) / ".local" / "share" / "Kavelund" / "sidecar"}, {fs::path(U) / ".Kavelund" / "sidecar"})},
      {"HOME set to empty: USERPROFILE is not consulted, no local folder at all",
       {{"HOME", ""}, {"USERPROFILE", U}},
       fs::path(".kavelund"),
       with({}, {})},
  };
  // Each case gets its own ScopedEnv, destroyed at the end of the iteration, so variables set by
  // one case are gone before the next one starts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedEnv env;
    // A value of nullopt is skipped, leaving that variable unset as the fixture left it.
    for (const auto& [name, value] : c.env) {
      if (value) env.set(name, *value);
    }
    // Both log paths derive from the data folder, so a wrong choice of data folder fails all three
    // checks together.
    EXPECT_EQ(app_data_dir(), c.data_dir);
    EXPECT_EQ(desktop_log_path(), c.data_dir / "logs" / "desktop-backend.log");
    EXPECT_EQ(backend_log_path(), c.data_dir / "logs" / "kavelund-backend.log");
    EXPECT_EQ(sidecar_candidate_dirs(), c.candidates);
  }
}

// With HOME empty and the other variables unset there is no local data folder, so no staged folder
// is offered and the data folder is the relative .kavelund.
TEST_F(SidecarSearch, TheStagedFolderIsAbsentWithoutALocalDataFolder) {
  env_.set("HOME", "");
  EXPECT_EQ(local_sidecar_dir(), std::nullopt);
  EXPECT_EQ(app_data_dir(), fs::path(".kavelund"));
  // Even with nothing found, the searches return a path rather than nothing: the relative
  // home-style sidecar folder.
  EXPECT_EQ(find_java_executable(), fs::path(".Kavelund") / "sidecar" / "jre" / "bin" / "java");
  EXPECT_EQ(find_backend_jar(), fs::path(".Kavelund") / "sidecar" / "backend.jar");
}

// The names are passed explicitly, java.exe before javaw.exe, instead of the default plain java
// that the next test relies on.
TEST_F(SidecarSearch, LauncherSearchGoesByNameAcrossAllCandidates) {
  const LauncherNames windows{"java.exe", "javaw.exe"};
  const fs::path local = root() / "F";
  const fs::path home = root() / "H";
  env_.set("LOCALAPPDATA", local.string());
  env_.set("HOME", home.string());
  // The three folders the cases fill, in the order they are searched: the staged local one, the
  // shipped one beside the executable, then the home copy.
  const fs::path staged = local / "Kavelund" / "sidecar";
  const fs::path shipped = exe_ / "sidecar";
  const fs::path home_sidecar = home / ".Kavelund" / "sidecar";

  struct Case {
    const char* name;
    std::vector<fs::path> files;
    fs::path launcher;
  };
  const Case cases[] = {
      {"java.exe in a later candidate beats javaw.exe in an earlier one",
       {staged / "jre/bin/javaw.exe", shipped / "jre/bin/java.exe"},
       shipped / "jre/bin/java.exe"},
      {"javaw.exe when no candidate has java.exe",
       {shipped / "jre/bin/javaw.exe", home_sidecar / "jre/bin/javaw.exe"},
       shipped / "jre/bin/javaw.exe"},
      {"the home copy's java.exe is tested",
       {home_sidecar / "jre/bin/java.exe"},
       home_sidecar / "jre/bin/java.exe"},
      {"nothing anywhere: the home javaw.exe, untested",
       {},
       home_sidecar / "jre/bin/javaw.exe"},
  };
  // Every case wipes all three roots first, so files written for an earlier case cannot satisfy a
  // later one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(local);
    fs::remove_all(exe_);
    fs::remove_all(home);
    for (const auto& file : c.files) write_file(file, "launcher");
    // The name order comes before the folder order: every candidate is checked for java.exe before
    // any is checked for javaw.exe, and with no file at all the result is the last candidate's
    // last name.
    EXPECT_EQ(find_java_executable(windows), c.launcher);
  }
}

// The default launcher name is plain java, and launcher and archive are searched separately, so
// here they come from different shipped subfolders.
TEST_F(SidecarSearch, LinuxLauncherNameAndIndependentArchiveSearch) {
  const fs::path home = root() / "H";
  env_.set("HOME", home.string());
  env_.set("LOCALAPPDATA", (root() / "F").string());
  write_file(exe_ / "resources/sidecar/jre/bin/java", "launcher");
  write_file(exe_ / "sidecar/backend.jar", "jar");
  EXPECT_EQ(find_java_executable(), exe_ / "resources/sidecar/jre/bin/java");
  EXPECT_EQ(find_backend_jar(), exe_ / "sidecar/backend.jar");

  // With the executable folder gone, neither file exists anywhere and both searches fall back to
  // the home copy's paths.
  fs::remove_all(exe_);
  EXPECT_EQ(find_java_executable(), home / ".Kavelund/sidecar/jre/bin/java");
  EXPECT_EQ(find_backend_jar(), home / ".Kavelund/sidecar/backend.jar");
}

// A folder is complete only with backend.jar plus one of the given launcher names in jre/bin;
// other runtime files without a launcher do not count.
TEST_F(SidecarSearch, CompleteFolderNeedsTheArchiveAndALauncher) {
  const LauncherNames windows{"java.exe", "javaw.exe"};
  const fs::path a = root() / "a", b = root() / "b", c = root() / "c", d = root() / "d";
  write_file(a / "jre/bin/java.exe", "");        // no archive
  write_file(b / "backend.jar", "");             // archive, runtime without launchers
  write_file(b / "jre/lib/modules", "");
  write_file(c / "backend.jar", "");             // complete through javaw.exe alone
  write_file(c / "jre/bin/javaw.exe", "");
  write_file(d / "backend.jar", "");
  write_file(d / "jre/bin/java.exe", "");
  // The first complete folder in the given order wins: c before d here, d before c in the third
  // call.
  EXPECT_EQ(find_complete_sidecar_dir({a, b, c, d}, windows), c);
  EXPECT_EQ(find_complete_sidecar_dir({a, b}, windows), std::nullopt);
  EXPECT_EQ(find_complete_sidecar_dir({d, c}, windows), d);
  // c has only javaw.exe, so it is incomplete when the only accepted name is java.
  EXPECT_EQ(find_complete_sidecar_dir({c}, LauncherNames{"java"}), std::nullopt);
}

}  // namespace
}  // namespace kav

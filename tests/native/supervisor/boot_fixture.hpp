// A boot test's world: its own data, home and executable folders, a port kept
// for it alone, short boot timings, and the shipped server (the Java stand-in
// or a scripted fake launcher). Tear-down stops what the test started and
// fails the test if any server process outlives it.
#pragma once

#include <gtest/gtest.h>

#include "supervisor/backend_manager.hpp"
#include "test_support.hpp"

namespace kav::test {

class BootFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Ships the built Java stand-in (skips the test when it was not built).
  void ship_standin();
  // Ships a bash "launcher" that records its arguments and folder, writes
  // $KAV_FAKE_STDERR to standard error, and sleeps.
  void ship_fake_launcher();

  BootSettings fast_settings(std::chrono::milliseconds deadline) const;
  BackendHandle make_handle(std::chrono::milliseconds deadline) { return make_backend_handle(fast_settings(deadline)); }

  // Server processes of this test still alive (their command line names our folder).
  std::vector<long> live_servers() const { return processes_mentioning(temp_.path().string()); }
  long held_child_id(const BackendHandle& handle);
  std::vector<std::string> log() const { return desktop_log_messages(); }
  // Whether `expected` occurs in the log in this order (other lines between).
  bool log_has_in_order(const std::vector<std::string>& expected) const;
  int log_count(const std::string& line) const;

  TempDir temp_;
  ScopedEnv env_;
  std::filesystem::path exe_dir_ = temp_.path() / "app";
  std::filesystem::path shipped_ = exe_dir_ / "resources" / "sidecar";
  std::filesystem::path local_ = temp_.path() / "local";
  std::filesystem::path staged_ = local_ / "Kavelund" / "sidecar";
  std::filesystem::path record_ = temp_.path() / "record";
  ReservedPort reserved_port_;
  std::uint16_t port_ = reserved_port_.port();
};

}  // namespace kav::test

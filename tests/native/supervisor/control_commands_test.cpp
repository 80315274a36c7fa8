// The control commands racing a running boot, and the stop at exit.
#include <signal.h>

#include "boot_fixture.hpp"
#include "supervisor/boot_loop.hpp"
#include "supervisor/control_commands.hpp"

namespace kav {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Control : public test::BootFixture {
 protected:
  // Runs a boot in the background; the future ends with it.
  std::future<Status> boot_in_background(const BackendHandle& handle) {
    // The handle is captured by value, so the thread does not refer to the caller's variable.
    return std::async(std::launch::async, [handle] { return test::run_to_end(run_backend_boot(handle)); });
  }

  bool boot_running(const BackendHandle& handle) {
    return test::run_to_end([](BackendHandle handle) -> awaitable<bool> {
      // boot_in_progress is read under the handle's mutex.
      auto lock = co_await handle->mutex.lock();
      co_return handle->manager.boot_in_progress;
    }(handle));
  }

  // Spawns one command with a fresh invocation and waits up to limit for its answer. A missing
  // answer fails the test and returns a default Answer.
  test::Answer call(awaitable<void> (*command)(wv::Invocation, BackendHandle), const char* name,
                    const BackendHandle& handle, std::chrono::milliseconds limit) {
    auto pending = test::make_call(name);
    runtime::spawn_detached(command(std::move(pending.invocation), handle));
    if (pending.answer.wait_for(limit) != std::future_status::ready) {
      ADD_FAILURE() << name << " did not answer within " << limit.count() << " ms";
      return {};
    }
    return pending.answer.get();
  }
};

TEST_F(Control, StartDuringABootAnswersNullAtOnce) {
  // Nothing is shipped, so the boot just retries until its 1500 ms deadline.
  auto handle = make_handle(1500ms);
  auto boot = boot_in_background(handle);
  ASSERT_TRUE(test::wait_until([&] { return boot_running(handle); }, 5s));
  const auto answer = call(start_backend, "start_backend", handle, 500ms);
  EXPECT_TRUE(answer.ok);
  // A start during a running boot answers ok with null at once instead of waiting for that boot.
  EXPECT_EQ(answer.payload, nullptr);
  // The boot itself still fails, since nothing was shipped.
  EXPECT_FALSE(boot.get());
  // The second call started no boot of its own.
  EXPECT_EQ(log_count("Backend boot retry loop started"), 1);

  // After the failed boot, a new one runs to its own end and reports its error.
  const auto again = call(start_backend, "start_backend", handle, 10s);
  // This start answers only when its own boot ends, and it carries that boot's error.
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.payload, "Bundled sidecar not found in application resources");
  EXPECT_EQ(log_count("Backend boot retry loop started"), 2);
}

TEST_F(Control, StopDuringABootMakesTheNextCycleSpawnAgain) {
  ship_fake_launcher();
  auto handle = make_handle(3s);
  auto boot = boot_in_background(handle);
  // Waits until a fake launcher is held as the child.
  ASSERT_TRUE(test::wait_until([&] { return held_child_id(handle) > 0; }, 5s));
  const long first = held_child_id(handle);
  const auto stopped = call(stop_backend, "stop_backend", handle, 5s);
  EXPECT_TRUE(stopped.ok);
  EXPECT_EQ(stopped.payload, nullptr);
  EXPECT_FALSE(test::process_alive(first));
  // The stop emptied the slot, so the running boot spawns a second child on its next cycle.
  EXPECT_TRUE(test::wait_until([&] { return log_count("Backend spawn attempt 2") == 1; }, 5s));
  // The stop emptied the slot, so no exit is reported for the stopped child.
  EXPECT_EQ(log_count("Backend process exited with status: exit code: 137"), 0);
  EXPECT_FALSE(boot.get());
  // When the boot ends at its deadline, it also lets go of the second child.
  EXPECT_EQ(held_child_id(handle), -1);
}

TEST_F(Control, StopWithoutAServerAnswersNullAndChangesNothing) {
  auto handle = make_handle(1s);
  EXPECT_EQ(call(stop_backend, "stop_backend", handle, 1s).payload, nullptr);
  const auto status = call(get_backend_boot_status, "get_backend_boot_status", handle, 1s);
  // With no boot run, the status stays at starting.
  EXPECT_EQ(status.payload, nlohmann::json::parse(R"({"state":"starting","message":null})"));
}

TEST_F(Control, HundredMixedCallsAtOnceEndWithAtMostOneChild) {
  ship_fake_launcher();
  auto handle = make_handle(2s);
  std::vector<std::future<test::Answer>> answers;
  for (int i = 0; i < 100; ++i) {
    auto pending = test::make_call("mixed");
    answers.push_back(std::move(pending.answer));
    // i % 3 splits the calls into 34 starts, 33 stops and 33 status reads, all spawned before any
    // answer is awaited.
    switch (i % 3) {
      case 0:
        runtime::spawn_detached(start_backend(std::move(pending.invocation), handle));
        break;
      case 1:
        runtime::spawn_detached(stop_backend(std::move(pending.invocation), handle));
        break;
      default:
        runtime::spawn_detached(get_backend_boot_status(std::move(pending.invocation), handle));
    }
  }
  std::size_t most_children = 0;
  const auto end = std::chrono::steady_clock::now() + 10s;
  bool all_answered = false;
  // Samples live servers every 5 ms until all calls have answered, keeping the peak count in
  // most_children.
  while (!all_answered && std::chrono::steady_clock::now() < end) {
    most_children = std::max(most_children, live_servers().size());
    all_answered = std::all_of(answers.begin(), answers.end(),
                               [](auto& a) { return a.wait_for(0s) == std::future_status::ready; });
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(all_answered) << "a call never answered (deadlock?)";
  // At most one server process at any sample, however the calls interleave.
  EXPECT_LE(most_children, 1u);
  test::run_to_end(stop_backend_on_exit(handle));
  EXPECT_TRUE(test::wait_until([&] { return live_servers().empty(); }, 2s));
}

TEST_F(Control, ExitStopsTheChildAndSignalsCompletion) {
  ship_fake_launcher();
  auto handle = make_handle(2s);
  auto boot = boot_in_background(handle);
  ASSERT_TRUE(test::wait_until([&] { return held_child_id(handle) > 0; }, 5s));
  const long pid = held_child_id(handle);
  // The returned future becomes ready when the exit's stop has finished.
  auto done = launch_stop_backend_on_exit(handle);
  ASSERT_EQ(done.wait_for(5s), std::future_status::ready);
  EXPECT_FALSE(test::process_alive(pid));
  // The boot goes on but starts nothing more once the exit's stop has run.
  const auto booted = boot.get();
  EXPECT_FALSE(booted);
  EXPECT_EQ(booted.error(), "Backend start cancelled: the application is exiting");
  EXPECT_TRUE(live_servers().empty());
}

}  // namespace
}  // namespace kav

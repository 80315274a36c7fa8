// The whole program on a virtual display of the test's own, with port 8000 to
// itself (run in a network namespace of its own): the server it starts ends
// with it however it ends, and another user's listener on the port receives
// nothing from it, not even a chat typed into the page.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "loopback_http.hpp"
#include "process_helpers.hpp"

namespace kav {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr std::uint16_t SERVER_PORT = 8000;
const std::string FOREIGN_PORT_TEXT = "Port 8000 is held by another user's process; it is not used as the server";

// An Xvfb of the test's own, so the test can take the display away. Xvfb
// picks a free display number itself; one that loses a race for it to a
// display starting elsewhere on the machine is replaced (a few tries).
class VirtualDisplay {
 public:
  VirtualDisplay() {
    for (int attempt = 0; attempt < 3 && name_.empty(); ++attempt) {
      if (!start()) kill();
    }
  }
  ~VirtualDisplay() { kill(); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return name_; }
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    test::wait_exit(pid_, 5s);
    pid_ = -1;
  }

 private:
  bool start() {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(pipe_fds[1], 3);
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipe_fds[1]);
    char number[16] = {};
    const ssize_t n = pid_ > 0 ? ::read(pipe_fds[0], number, sizeof number - 1) : -1;
    ::close(pipe_fds[0]);
    if (n <= 0) return false;
    const std::string name = ":" + std::string(number, static_cast<std::size_t>(n - (number[n - 1] == '\n' ? 1 : 0)));
    // Named once it takes clients.
    const bool ready = !test::poll_for([&] {
      return std::system(("xdpyinfo -display " + name + " >/dev/null 2>&1").c_str()) == 0 ? name : std::string();
    }, 10s).empty();
    if (ready) name_ = name;
    return ready;
  }

  pid_t pid_ = -1;
  std::string name_;
};

class WholeProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::become_subreaper(); }

  void SetUp() override {
    ASSERT_TRUE(test::port_frees_up(SERVER_PORT))
        << "port 8000 is in use: run this test in a network namespace of its own (unshare -n)";
    ASSERT_TRUE(fs::exists(fs::path(KAV_SIDECAR_DIR) / "backend.jar"))
        << "the stand-in sidecar is missing: build the target standin_sidecar";
    env_ = test::make_test_home(home_, "kav-lifetime-", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
    env_["DISPLAY"] = display_->name();
  }

  void TearDown() override {
    // A program still running is asked to quit as a user would; one that
    // does not is killed, and so fails the test.
    if (program_ > 0 && !wait_program(0ms)) {
      ::kill(program_, SIGTERM);
      const bool quit = wait_program(30s).has_value();
      EXPECT_TRUE(quit) << "the program did not quit on SIGTERM";
      if (!quit) ::kill(program_, SIGKILL);
    }
    if (foreign_ > 0) {
      ::kill(foreign_, SIGKILL);
      test::wait_exit(foreign_, 5s);
    }
    display_.reset();
    // The web engine's helper processes end once they see the program gone,
    // which can take seconds on a busy machine.
    std::vector<std::string> left = test::stop_leftover_children(20s, test::command_line);
    std::string names;
    for (const std::string& line : left) names += "\n  " + line;
    EXPECT_TRUE(left.empty()) << "process(es) outlived the test:" << names;
    if (HasFailure()) {
      std::ifstream log(home_ / "data" / "Kavelund" / "logs" / "desktop-backend.log");
      std::cerr << "display " << env_["DISPLAY"] << "\nprogram output:\n" << read(home_ / "program.log")
                << "\ndesktop log:\n" << std::string(std::istreambuf_iterator<char>(log), {});
    }
    fs::remove_all(home_);
  }

  void start_program() {
    program_ = test::start_process({KAV_PROGRAM}, env_, (home_ / "program.log").string());
    ASSERT_GT(program_, 0);
  }

  // The program's exit code, once it has ended within `bound`.
  std::optional<int> wait_program(std::chrono::milliseconds bound) {
    if (!program_code_) program_code_ = test::wait_exit(program_, bound);
    return program_code_;
  }

  std::string read(const fs::path& file) const {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The server the program started: its child running the sidecar's archive.
  pid_t server_process() const {
    for (const test::ProcessEntry& process : test::list_processes()) {
      if (process.ppid == program_ && process.state != 'Z' &&
          test::command_line(process.pid).find("backend.jar") != std::string::npos) {
        return process.pid;
      }
    }
    return -1;
  }

  static bool running(pid_t pid) {
    for (const test::ProcessEntry& process : test::list_processes()) {
      if (process.pid == pid) return process.state != 'Z';
    }
    return false;
  }

  // The page's reports (page_probe.js), in order.
  std::vector<json> page_reports() const {
    std::vector<json> reports;
    std::istringstream lines(read(home_ / "program.log"));
    const std::string marker = "kavelund-bench ";
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(marker, 0) != 0) continue;
      json report = json::parse(line.substr(marker.size()), nullptr, false);
      if (report.is_object()) reports.push_back(std::move(report));
    }
    return reports;
  }

  bool page_reported(const std::string& event) const {
    for (const json& report : page_reports()) {
      if (report.value("event", "") == event) return true;
    }
    return false;
  }

  // The last text the page showed at `path`.
  std::string page_text_at(const std::string& path) const {
    std::string text;
    for (const json& report : page_reports()) {
      if (report.value("event", "") == "text" && report.value("path", "") == path) text = report.value("text", "");
    }
    return text;
  }

  fs::path home_;
  std::map<std::string, std::string> env_;
  std::unique_ptr<VirtualDisplay> display_;
  pid_t program_ = -1;
  std::optional<int> program_code_;
  pid_t foreign_ = -1;
};

struct Ending {
  const char* name;
  bool kill_display;  // else SIGKILL the program
  int exit_code;
};

class ServerLifetime : public WholeProgram, public ::testing::WithParamInterface<Ending> {};

TEST_P(ServerLifetime, TheServerEndsWithinFiveSecondsOfTheProgram) {
  const Ending ending = GetParam();
  start_program();
  ASSERT_FALSE(test::poll_for([] {
    auto answer = test::http_get_local(SERVER_PORT, "/actuator/health");
    return answer && answer->status == 200 ? std::string("up") : std::string();
  }, 90s, 200ms).empty()) << "the server did not come up\n" << read(home_ / "program.log");
  const pid_t server = server_process();
  ASSERT_GT(server, 0) << "no server process among the program's children";

  const auto ended_at = Clock::now();
  if (ending.kill_display) {
    display_->kill();
  } else {
    ::kill(program_, SIGKILL);
  }
  const auto code = wait_program(15s);
  ASSERT_TRUE(code) << "the program did not end";
  EXPECT_EQ(*code, ending.exit_code);

  // The server is reparented to this test (a subreaper), which reaps it once gone.
  while (Clock::now() < ended_at + 5s) {
    test::live_children();
    if (!running(server)) break;
    std::this_thread::sleep_for(20ms);
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ended_at);
  EXPECT_FALSE(running(server)) << "the server outlived the program by 5 s: " << test::command_line(server);
  EXPECT_FALSE(test::port_in_use(SERVER_PORT)) << "something still listens on port 8000";
  std::printf("%s: the server was gone %lld ms after the program was ended\n", ending.name,
              static_cast<long long>(took.count()));
}

INSTANTIATE_TEST_SUITE_P(Endings, ServerLifetime,
                         ::testing::Values(Ending{"display killed", true, 1}, Ending{"program killed", false, 128 + SIGKILL}),
                         [](const auto& info) { return info.param.kill_display ? "DisplayKilled" : "ProgramKilled"; });

TEST_F(WholeProgram, AnotherUsersListenerOnThePortGetsNothingAndThePageSaysWhy) {
  // The other user's server, recording what it gets into a file of ours.
  const fs::path received = home_ / "foreign-requests";
  foreign_ = test::start_process(
      {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "/usr/bin/python3", "-u",
       KAV_FOREIGN_SERVER, std::to_string(SERVER_PORT)},
      {}, received.string());
  ASSERT_GT(foreign_, 0);
  ASSERT_TRUE(test::poll_for([] { return test::port_in_use(SERVER_PORT) ? std::string("up") : std::string(); }, 10s)
                  .size()) << "the other user's server did not start: " << read(received);
  // It answers like a healthy server, to anyone who asks.
  ASSERT_TRUE(test::http_get_local(SERVER_PORT, "/actuator/health"));
  ASSERT_FALSE(read(received).empty());
  fs::resize_file(received, 0);

  env_["KAVELUND_BENCH_SCRIPT"] = KAV_PAGE_PROBE;
  const auto started = Clock::now();
  start_program();

  ASSERT_FALSE(test::poll_for([&] { return page_reported("chat-sent") ? std::string("sent") : std::string(); }, 60s,
                              250ms).empty()) << "the page never offered its chat input\n" << read(home_ / "program.log");
  ASSERT_FALSE(test::poll_for([&] { return page_reported("welcome-opened") ? std::string("open") : std::string(); },
                              30s, 250ms).empty()) << "the welcome page did not open";
  // Whatever the page would send comes within these 30 s: start-up, the
  // polls, the chat and the welcome page.
  std::this_thread::sleep_until(std::max(started + 30s, Clock::now() + 5s));

  EXPECT_EQ(read(received), "") << "the other user's server received requests";
  const std::string chat = page_text_at("/");
  EXPECT_NE(chat.find("chat-canary"), std::string::npos) << "the chat was not typed:\n" << chat;
  EXPECT_NE(chat.find(FOREIGN_PORT_TEXT), std::string::npos) << "the chat page does not say why:\n" << chat;
  const std::string welcome = page_text_at("/get-started");
  EXPECT_NE(welcome.find(FOREIGN_PORT_TEXT), std::string::npos) << "the welcome does not say why:\n" << welcome;
  EXPECT_EQ(welcome.find("All systems running"), std::string::npos) << welcome;
  EXPECT_EQ(welcome.find("Your local AI is ready"), std::string::npos) << welcome;
}

}  // namespace
}  // namespace kav

// Real processes for the GUI tests and the start-up probe: start with a
// chosen environment, wait with a bound, list the children this process
// reaps, give each test its own home and stop whatever outlives it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kav::test {

using namespace std::chrono_literals;

// Orphans of the programs we start come back to us, so nothing escapes the
// test's notice.
inline void become_subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

inline pid_t start_process(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env_overrides,
                           const std::string& output_file = "/dev/null") {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [k, v] : env_overrides) env[k] = v;
  std::vector<std::string> env_strings;
  for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp, args;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_copy = argv;
  for (auto& s : argv_copy) args.push_back(s.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// The exit code, or nothing when the process did not end within `bound`.
inline std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds bound) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  while (true) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
}

struct ProcessEntry {
  pid_t pid;
  pid_t ppid;
  char state;
};

// Every process /proc shows now; ones that end while we read are skipped.
inline std::vector<ProcessEntry> list_processes() {
  std::vector<ProcessEntry> processes;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The command name may hold spaces and parentheses: the fields start
    // after the last ')'.
    auto close_paren = line.rfind(')');
    if (close_paren == std::string::npos) continue;
    std::istringstream rest(line.substr(close_paren + 2));
    ProcessEntry process{std::stoi(name), 0, 0};
    if (rest >> process.state >> process.ppid) processes.push_back(process);
  }
  return processes;
}

// Direct children of this process that are still alive (zombies reaped).
inline std::vector<pid_t> live_children() {
  std::vector<pid_t> children;
  for (const ProcessEntry& process : list_processes()) {
    if (process.ppid != getpid()) continue;
    if (process.state == 'Z') {
      waitpid(process.pid, nullptr, WNOHANG);
      continue;
    }
    children.push_back(process.pid);
  }
  return children;
}

inline std::string process_name(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name + "(" + std::to_string(pid) + ")";
}

// The whole command line, arguments split by spaces.
inline std::string command_line(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
  std::string text(std::istreambuf_iterator<char>(in), {});
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

inline std::string run_capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// Polls `probe` until it answers a non-empty text or `bound` passes.
template <typename Probe>
std::string poll_for(Probe probe, std::chrono::milliseconds bound, std::chrono::milliseconds every = 100ms) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < deadline) {
    std::string value = probe();
    if (!value.empty()) return value;
    std::this_thread::sleep_for(every);
  }
  return {};
}

// A fresh home below the temporary folder, named after the test (a
// parameterised name's '/' becomes '-'), with the data, cache, config and
// runtime folders the program uses pointed into it: runs share no state.
inline std::map<std::string, std::string> make_test_home(std::filesystem::path& home, const std::string& prefix,
                                                         std::string test_name) {
  std::replace(test_name.begin(), test_name.end(), '/', '-');
  home = std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()) + "-" + test_name);
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / "run");
  std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
  return {{"HOME", home.string()},
          {"XDG_DATA_HOME", (home / "data").string()},
          {"XDG_CACHE_HOME", (home / "cache").string()},
          {"XDG_CONFIG_HOME", (home / "config").string()},
          {"XDG_RUNTIME_DIR", (home / "run").string()}};
}

// Waits up to `grace` for the children to end, then kills what is left and
// answers it, each described by `describe`. Killing a child hands its own
// children to us, so this repeats a few rounds until none is left.
template <typename Describe>
std::vector<std::string> stop_leftover_children(std::chrono::milliseconds grace, Describe describe) {
  poll_for([] { return live_children().empty() ? std::string("done") : std::string(); }, grace);
  std::vector<std::string> left;
  for (pid_t pid : live_children()) left.push_back(describe(pid));
  for (int round = 0; round < 5; ++round) {
    std::vector<pid_t> now = live_children();
    if (now.empty()) break;
    for (pid_t pid : now) kill(pid, SIGKILL);
    for (pid_t pid : now) wait_exit(pid, 2s);
  }
  return left;
}

}  // namespace kav::test

// xdg-open through posix_spawn with an argument vector: the URL reaches the
// opener as exactly one argument, whatever characters it holds.
#include "platform/os/url_opener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace kav::os {
namespace {

constexpr std::string_view kOpener = "xdg-open";

// The first executable `name` in a PATH folder; empty entries (the current
// folder) are skipped on purpose.
std::optional<std::string> find_on_path(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // The last folder has no colon after it, so npos ends the walk after reading it: "/a:/b"
    // yields "/a" and then "/b".
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (folder.empty()) continue;
    std::string candidate = std::string(folder) + "/" + std::string(name);
    struct stat info {};
    // Only a regular file this process may execute counts; a folder or non-executable file of that
    // name is passed over and the search goes on.
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::string system_error(int code) { return std::strerror(code); }

}  // namespace

Status open_url(std::string_view url) {
  if (auto refusal = url_refusal(url)) return error_text(*refusal);

  const std::optional<std::string> opener = find_on_path(kOpener);
  if (!opener) return error_text(std::string(kOpener) + " was not found on PATH");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener's standard input, output and error go to /dev/null, so it neither reads from nor
  // writes into this program's streams.
  for (int fd : {0, 1, 2}) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  std::string program = *opener;
  std::string argument(url);
  // The URL travels as argv[1] of a null-terminated vector built from mutable local copies.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawn returns its error rather than setting errno, and the child gets this process's
  // environment.
  const int spawn_error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0) {
    return error_text(std::string(kOpener) + " could not be started: " + system_error(spawn_error));
  }

  int status = 0;
  // Waiting is retried when a signal interrupts it; any other failure is reported with errno.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      return error_text(std::string(kOpener) + " could not be waited for: " + system_error(errno));
    }
  }
  // Only a normal exit with status 0 succeeds; a non-zero exit reports its status, and anything
  // else is reported as an end by signal.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ok();
  if (WIFEXITED(status)) {
    return error_text(std::string(kOpener) + " exited with status " +
                      std::to_string(WEXITSTATUS(status)));
  }
  return error_text(std::string(kOpener) + " was ended by signal " +
                    std::to_string(WTERMSIG(status)));
}

}  // namespace kav::os

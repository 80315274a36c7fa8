/*
 * Restarts this program by spawning /proc/self/exe with the arguments read back by
 * process_arguments, in a new session, and does not wait for the child.
 */
#include "platform/webview/gtk/process_restart.hpp"

#include <spawn.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/webview/single_instance_channel.hpp"

extern char** environ;

namespace kav::wv::gtk {

Status start_new_copy() {
  std::string program = "/proc/self/exe";
  std::vector<std::string> args = process_arguments();
  std::vector<char*> argv;
  // The pointers borrow the buffers of program and args, which live until posix_spawn returns;
  // argv ends with the null entry that exec requires.
  argv.push_back(program.data());
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  int error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return error_text(std::strerror(error));
  return ok();
}

}  // namespace kav::wv::gtk

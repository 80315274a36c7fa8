// Starts a program and measures, from exec, the time until its window named
// TITLE shows drawn content (more than one colour), then the resident memory
// of the program and its helper processes once loaded. Prints one line:
//   first_paint_ms=<n> rss_kib=<n> window_ms=<n>
// Usage: first_paint_probe <title> <settle ms> <program> [args...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "process_helpers.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Looks only at the direct children of the given window and returns the first whose name equals
// the title exactly and which is viewable; returns 0 when none matches or the tree query fails.
Window find_window(Display* display, Window root, const char* title) {
  Window root_return, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root_return, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, children[i], &name) && name) {
      if (std::strcmp(name, title) == 0 && XGetWindowAttributes(display, children[i], &attributes) &&
          attributes.map_state == IsViewable) {
        found = children[i];
      }
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

// True once the window holds more than one colour: something was painted.
bool has_content(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  // Grabs the whole window in one request; a failed grab counts as no content.
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return false;
  unsigned long first = XGetPixel(image, 0, 0);
  bool varied = false;
  // Compares every third pixel in both directions with the top-left pixel and stops at the first
  // difference, so a window filled with one colour reads as unpainted.
  for (int y = 0; y < attributes.height && !varied; y += 3) {
    for (int x = 0; x < attributes.width; x += 3) {
      if (XGetPixel(image, x, y) != first) {
        varied = true;
        break;
      }
    }
  }
  XDestroyImage(image);
  return varied;
}

// Breadth-first walk: each pid in the list is matched as a parent against a fresh process listing,
// and its children are appended to be scanned in turn; the root itself is included.
std::vector<pid_t> descendants(pid_t root) {
  std::vector<pid_t> found{root};
  for (std::size_t i = 0; i < found.size(); ++i) {
    for (const kav::test::ProcessEntry& process : kav::test::list_processes()) {
      if (process.ppid == found[i]) found.push_back(process.pid);
    }
  }
  return found;
}

long rss_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // Returns the kibibyte figure after "VmRSS:"; a process that has exited, or has no such line,
    // counts as 0.
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

std::string comm(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// Windows come and go while we look (GTK's helper windows): ignore errors
// about windows that vanished between two requests.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: first_paint_probe <title> <settle ms> <program> [args...]\n");
    return 2;
  }
  const char* title = argv[1];
  int settle_ms = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open display\n");
    return 1;
  }
  XSetErrorHandler(ignore_x_errors);
  // As a child subreaper, this probe becomes the parent of any orphaned descendant, so helper
  // processes can still be found from its own pid for measuring and killing.
  prctl(PR_SET_CHILD_SUBREAPER, 1);

  auto start = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    // The child silences stdout and stderr; execv takes a path without searching PATH, and exit
    // code 127 marks a failed exec.
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    execv(argv[3], argv + 3);
    _exit(127);
  }

  Window window = 0;
  double paint_ms = -1, map_ms = -1;
  auto deadline = start + 60s;
  // Polls every 2 ms for up to 60 s: the window time is taken once, when the window is first
  // found, and the paint time when it first shows content.
  while (Clock::now() < deadline) {
    if (!window) {
      window = find_window(display, DefaultRootWindow(display), title);
      if (window) map_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    if (window && has_content(display, window)) {
      paint_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(2ms);
  }

  // The settle pause and the memory reading happen even when no paint was seen.
  std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
  long rss = 0;
  std::vector<pid_t> tree = descendants(child);
  for (pid_t pid : tree) {
    if (comm(pid) != "java") rss += rss_kib(pid);  // the local server is not the window's cost
  }

  // Sends SIGTERM first and allows up to 1000 waits of 10 ms for the child to exit; after that,
  // every remaining descendant of the probe, reparented orphans included, gets SIGKILL and all
  // finished children are reaped.
  kill(child, SIGTERM);
  for (int i = 0; i < 1000 && waitpid(child, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(10ms);
  for (pid_t pid : descendants(getpid())) {
    if (pid != getpid()) kill(pid, SIGKILL);
  }
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  XCloseDisplay(display);
  std::printf("first_paint_ms=%.1f rss_kib=%ld window_ms=%.1f\n", paint_ms, rss, map_ms);
  // A missing paint prints -1.0 and makes the exit status 1.
  return paint_ms < 0 ? 1 : 0;
}

#include "platform/os/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kav::os {
namespace {

std::string system_text(int code) { return std::system_category().message(code); }

// Writes all of `size` bytes; false with errno set otherwise. A write that
// accepts nothing counts as a full disk.
bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The copy's bytes and mode into `out`; 0 or the errno of the first failure.
int copy_contents(int in, int out, mode_t mode) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    if (!write_all(out, buffer, static_cast<std::size_t>(n))) return errno;
  }
  // open() applied the umask; the copy keeps the source's permissions.
  if (::fchmod(out, mode & 07777) != 0) return errno;
  return 0;
}

}  // namespace

bool append_bytes(const std::filesystem::path& path, const void* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* next = static_cast<const char*>(data);
  std::size_t left = size;
  while (left > 0) {
    const ssize_t written = ::write(fd, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  ::close(fd);
  return true;
}

Status copy_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return error_text(system_text(errno));
  struct stat info {};
  if (::fstat(in, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int code = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(in);
    return error_text(system_text(code));
  }

  std::filesystem::path partial = to;
  partial += ".partial-" + std::to_string(::getpid());
  const int out = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    const int code = errno;
    ::close(in);
    return error_text(system_text(code));
  }
  int code = copy_contents(in, out, info.st_mode);
  ::close(in);
  // A full disk may show only when the last blocks are written back.
  if (::close(out) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(partial.c_str(), to.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(partial.c_str());
    return error_text(system_text(code));
  }
  return ok();
}

}  // namespace kav::os

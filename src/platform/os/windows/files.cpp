#include "platform/os/files.hpp"

#include "platform/os/windows/wide_text.hpp"

namespace kav::os {

bool append_bytes(const std::filesystem::path& path, const void* data, std::size_t size) {
  // Shared for reading, writing and deletion: a viewer or a second writer
  // (the server writes the same log) must never lock the other out.
  win::Handle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  const char* next = static_cast<const char*>(data);
  std::size_t left = size;
  while (left > 0) {
    const DWORD chunk = static_cast<DWORD>(left > 0x40000000 ? 0x40000000 : left);
    DWORD written = 0;
    if (!::WriteFile(file.get(), next, chunk, &written, nullptr) || written == 0) break;
    next += written;
    left -= written;
  }
  return true;
}

}  // namespace kav::os

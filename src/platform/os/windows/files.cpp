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

Status copy_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::path partial = to;
  partial += L".partial-" + std::to_wstring(::GetCurrentProcessId());
  // CopyFileW keeps the source's attributes; the move replaces the target
  // only once the copy is whole.
  if (!::CopyFileW(from.c_str(), partial.c_str(), FALSE)) {
    const DWORD code = ::GetLastError();
    ::DeleteFileW(partial.c_str());
    return error_text(win::system_message(code));
  }
  if (!::MoveFileExW(partial.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD code = ::GetLastError();
    ::DeleteFileW(partial.c_str());
    return error_text(win::system_message(code));
  }
  return ok();
}

}  // namespace kav::os

// ShellExecuteW with the "open" verb: the system's handler for the scheme
// receives the address; no command interpreter runs.
#include "platform/os/url_opener.hpp"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "platform/os/windows/shell_open.hpp"
#include "platform/os/windows/wide_text.hpp"

namespace kav::os {

namespace win {

ShellOpenRequest shell_open_request(std::string_view url) {
  return ShellOpenRequest{L"open", widen(url), {}, {}, SW_SHOWNORMAL};
}

}  // namespace win

Status open_url(std::string_view url) {
  if (auto refusal = url_refusal(url)) return error_text(*refusal);
  const win::ShellOpenRequest request = win::shell_open_request(url);

  // Some handlers are shell extensions that expect COM on the calling thread.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = request.verb.c_str();
  info.lpFile = request.file.c_str();
  info.lpParameters = request.parameters.empty() ? nullptr : request.parameters.c_str();
  info.lpDirectory = request.directory.empty() ? nullptr : request.directory.c_str();
  info.nShow = request.show;
  const bool opened = ::ShellExecuteExW(&info);
  const DWORD error = opened ? ERROR_SUCCESS : ::GetLastError();
  if (SUCCEEDED(com)) ::CoUninitialize();
  if (!opened) return error_text("the system could not open the URL: " + win::error_text_of(error));
  return ok();
}

}  // namespace kav::os

// Single instance through a named mutex and a hidden message window, both
// named after the application identifier: the mutex ("-sim") says a copy runs,
// the window (class "-sic", title "-siw") receives a later copy's arguments
// and folder as WM_COPYDATA on the running copy's main thread. The mutex name
// has no "Global\" prefix, so it lives in the user's session only.
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <thread>

#include "platform/os/windows/wide_text.hpp"
#include "platform/webview/single_instance_channel.hpp"
#include "platform/webview/single_instance_message.hpp"

namespace kav::wv {
namespace {

namespace win = os::win;

// Marks our hand-over among WM_COPYDATA messages ("KAVS").
constexpr ULONG_PTR kHandOverTag = 0x4B415653;
constexpr std::size_t kMaxMessageBytes = 256 * 1024;
constexpr int kFindAttempts = 40;
constexpr std::chrono::milliseconds kFindRetryPause{50};
constexpr UINT kSendTimeoutMs = 5000;

HANDLE slot_mutex = nullptr;
HWND slot_window = nullptr;
HandOverReceiver receiver;

void receive(const COPYDATASTRUCT& data) {
  if (data.dwData != kHandOverTag || data.lpData == nullptr || data.cbData > kMaxMessageBytes) return;
  HandOverMessage handed =
      parse_hand_over(std::string_view(static_cast<const char*>(data.lpData), data.cbData));
  if (receiver) receiver(std::move(handed.args), std::move(handed.cwd));
}

LRESULT CALLBACK slot_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COPYDATA) {
    receive(*reinterpret_cast<const COPYDATASTRUCT*>(lparam));
    return TRUE;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

Status open_slot_window(const std::wstring& class_name, const std::wstring& title) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = slot_window_proc;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.lpszClassName = class_name.c_str();
  if (!::RegisterClassExW(&window_class) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return error_text("single instance: " + win::last_error_text());
  }
  // A message-only window: never shown, found only by our later copies.
  slot_window = ::CreateWindowExW(0, class_name.c_str(), title.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  window_class.hInstance, nullptr);
  if (slot_window == nullptr) return error_text("single instance: " + win::last_error_text());
  return ok();
}

// True when the running copy took the message. Its window may not exist yet
// while it starts, so the search is retried for a moment.
bool hand_over(const std::wstring& class_name, const std::wstring& title, const std::string& message) {
  for (int attempt = 0; attempt < kFindAttempts; ++attempt) {
    HWND running = ::FindWindowExW(HWND_MESSAGE, nullptr, class_name.c_str(), title.c_str());
    if (running != nullptr) {
      COPYDATASTRUCT data{kHandOverTag, static_cast<DWORD>(message.size()), const_cast<char*>(message.data())};
      DWORD_PTR answer = 0;
      return ::SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                   kSendTimeoutMs, &answer) != 0 &&
             answer == TRUE;
    }
    std::this_thread::sleep_for(kFindRetryPause);
  }
  return false;
}

}  // namespace

Expected<InstanceRole> claim_single_instance(const std::string& identifier, const std::vector<std::string>& args,
                                             const std::string& cwd, HandOverReceiver on_hand_over) {
  const std::wstring name = win::widen(identifier);
  const std::wstring class_name = name + L"-sic";
  const std::wstring title = name + L"-siw";
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, (name + L"-sim").c_str());
  if (mutex == nullptr) return error_text("single instance: " + win::last_error_text());
  if (::GetLastError() != ERROR_ALREADY_EXISTS) {
    slot_mutex = mutex;
    receiver = std::move(on_hand_over);
    if (Status opened = open_slot_window(class_name, title); !opened) return error_text(opened.error());
    return InstanceRole::Primary;
  }
  ::CloseHandle(mutex);
  const std::string message = hand_over_message(args, cwd);
  if (message.size() > kMaxMessageBytes) return error_text("single instance: the arguments are too long to hand over");
  if (hand_over(class_name, title, message)) return InstanceRole::Secondary;
  return error_text("single instance: the running copy did not take the hand-over");
}

void release_single_instance() {
  if (slot_window != nullptr) {
    ::DestroyWindow(slot_window);
    slot_window = nullptr;
  }
  if (slot_mutex != nullptr) {
    ::CloseHandle(slot_mutex);
    slot_mutex = nullptr;
  }
}

std::vector<std::string> process_arguments() {
  int count = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; argv != nullptr && i < count; ++i) args.push_back(win::narrow(argv[i]));
  if (argv != nullptr) ::LocalFree(argv);
  return args;
}

std::string current_folder() {
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(size, L'\0');
  const DWORD length = ::GetCurrentDirectoryW(size, folder.data());
  folder.resize(length < size ? length : 0);
  return win::narrow(folder);
}

}  // namespace kav::wv

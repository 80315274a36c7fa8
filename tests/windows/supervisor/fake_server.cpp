// A small stand-in for the Java server, built for Windows, shipped to the
// supervisor as jre\bin\java.exe. It takes the server's command line and
// listens on the port of "--server.port=N". Its behaviour comes from the
// environment, with the Java stand-in's names:
//   STANDIN_HEALTHY_AFTER_MS  answer the health path with 503 until then
//   STANDIN_NEVER_HEALTHY     always 503
//   STANDIN_SILENT            accept connections, never answer
//   STANDIN_STDERR_BYTES      write this many bytes of "0123456789abcdef..." to stderr
//   STANDIN_EXIT_CODE / STANDIN_EXIT_AFTER_MS   exit with the code after the delay
//   KAV_FAKE_RECORD           folder: writes args.<pid> (UTF-8, one per line) and cwd.<pid>
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::string utf8(const wchar_t* text) {
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
  return out;
}

std::wstring env(const wchar_t* name) {
  wchar_t buffer[1024];
  const DWORD length = ::GetEnvironmentVariableW(name, buffer, 1024);
  return length > 0 && length < 1024 ? std::wstring(buffer, length) : std::wstring();
}

long env_number(const wchar_t* name, long fallback) {
  const std::wstring value = env(name);
  return value.empty() ? fallback : std::wcstol(value.c_str(), nullptr, 10);
}

void record(int argc, wchar_t** argv) {
  const std::wstring folder = env(L"KAV_FAKE_RECORD");
  if (folder.empty()) return;
  const std::wstring pid = std::to_wstring(::GetCurrentProcessId());
  std::ofstream args(std::filesystem::path(folder + L"\\args." + pid), std::ios::binary);
  for (int i = 0; i < argc; ++i) args << utf8(argv[i]) << "\n";
  wchar_t cwd[1024];
  ::GetCurrentDirectoryW(1024, cwd);
  std::ofstream(std::filesystem::path(folder + L"\\cwd." + pid), std::ios::binary) << utf8(cwd);
}

void answer(SOCKET client, int status) {
  char request[4096];
  ::recv(client, request, sizeof request, 0);
  const std::string body = status == 200 ? R"({"status":"UP"})" : R"({"status":"DOWN"})";
  const std::string reply = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Service Unavailable") +
                            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body;
  ::send(client, reply.data(), static_cast<int>(reply.size()), 0);
  ::shutdown(client, SD_SEND);
  ::closesocket(client);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  record(argc, argv);
  const auto started = std::chrono::steady_clock::now();
  long port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg.rfind(L"--server.port=", 0) == 0) port = std::wcstol(arg.c_str() + 14, nullptr, 10);
  }
  if (long bytes = env_number(L"STANDIN_STDERR_BYTES", 0); bytes > 0) {
    static const char pattern[] = "0123456789abcdef";
    std::string text;
    for (long i = 0; i < bytes; ++i) text.push_back(pattern[i % 16]);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
  std::printf("fake server on port %ld\n", port);
  std::fflush(stdout);
  if (const long exit_after = env_number(L"STANDIN_EXIT_AFTER_MS", -1); exit_after >= 0) {
    const int code = static_cast<int>(env_number(L"STANDIN_EXIT_CODE", 1));
    std::thread([exit_after, code] {
      std::this_thread::sleep_for(std::chrono::milliseconds(exit_after));
      std::fflush(nullptr);
      ::ExitProcess(static_cast<UINT>(code));
    }).detach();
  }

  WSADATA wsa;
  ::WSAStartup(MAKEWORD(2, 2), &wsa);
  SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0) {
    std::fprintf(stderr, "port %ld is taken\n", port);
    return 2;
  }
  const bool silent = !env(L"STANDIN_SILENT").empty();
  const bool never = !env(L"STANDIN_NEVER_HEALTHY").empty();
  const long healthy_after = env_number(L"STANDIN_HEALTHY_AFTER_MS", 0);
  for (;;) {
    SOCKET client = ::accept(listener, nullptr, nullptr);
    if (client == INVALID_SOCKET) continue;
    if (silent) continue;  // held open, never answered
    const auto since = std::chrono::steady_clock::now() - started;
    const bool healthy = !never && since >= std::chrono::milliseconds(healthy_after);
    std::thread(answer, client, healthy ? 200 : 503).detach();
  }
}

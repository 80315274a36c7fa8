// The Windows OS layer: command lines the C run time splits back exactly,
// the URL opener's request and scheme rule, UTF-8 at the environment and the
// paths, shared log appends, and child processes ended by force.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <fstream>

#include "platform/os/child_process.hpp"
#include "platform/os/environment.hpp"
#include "platform/os/files.hpp"
#include "platform/os/loopback_listener.hpp"
#include "platform/os/url_opener.hpp"
#include "platform/os/utf8_path.hpp"
#include "platform/os/windows/command_line.hpp"
#include "platform/os/windows/shell_open.hpp"
#include "platform/os/windows/wide_text.hpp"
#include "../supervisor/windows_test_support.hpp"

namespace kav::os {
namespace {
namespace fs = std::filesystem;

// CommandLineToArgvW serves as the reference splitter, and its first element is the program. The
// array it returns is a single allocation freed with LocalFree.
std::vector<std::wstring> split_like_the_runtime(const std::wstring& line) {
  int count = 0;
  LPWSTR* argv = ::CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::wstring> out(argv, argv + count);
  ::LocalFree(argv);
  return out;
}

TEST(CommandLine, EveryArgumentComesBackExactly) {
  // Each entry targets a quoting rule. An empty argument must still count, blanks and tabs need
  // quotes, and an embedded quote needs a backslash. Trailing backslashes must be doubled before a
  // closing quote, as must backslashes before a quote. The cmd metacharacters must pass literally.
  const std::vector<std::wstring> arguments = {
      L"plain",
      L"",
      L"with blank",
      L"-Dlogging.file.name=C:\\Users\\Zo\u00eb \u0141ukasz\\AppData\\Local\\Kavelund\\logs\\kavelund-backend.log",
      L"quote\"inside",
      L"trailing backslash\\",
      L"C:\\folder with blank\\",
      L"backslashes\\\\\"before quote",
      L"tab\there",
      L"&|<>^%PATH%",
  };
  // A program path with blanks checks that element 0 is quoted too.
  const std::wstring program = L"C:\\Program Files\\Kavelund\\jre\\bin\\java.exe";
  const auto split = split_like_the_runtime(win::build_command_line(program, arguments));
  // The extra element is the program itself.
  ASSERT_EQ(split.size(), arguments.size() + 1);
  EXPECT_EQ(split[0], program);
  for (std::size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(split[i + 1], arguments[i]) << i;
  EXPECT_EQ(win::quote_argument(L"plain"), L"plain");
  // An empty argument becomes a pair of quotes; otherwise the splitter would drop it and shift
  // every later argument.
  EXPECT_EQ(win::quote_argument(L""), L"\"\"");
}

// Quotes, ampersands, carets, blanks and raw UTF-8 bytes must all reach the shell unchanged as the
// file. Parameters and directory stay empty, so no part of a URL can become an extra argument.
TEST(UrlOpener, TheAddressIsTheFileOfAnOpenRequestWithNothingElse) {
  const std::vector<std::string> urls = {
      "https://example.test/a b?c=d&e=f",
      "http://example.test/\"quoted\" & 'single'",
      "https://example.test/%20&&calc.exe ^& \" & \"",
      "mailto:someone@example.test?subject=a b&body=c",
      "tel:+47 123 45 678",
      "https://example.test/\xC3\xBCn\xC3\xAF/\xE6\x97\xA5\xE6\x9C\xAC",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    // A false result means no refusal, so each of these URLs is allowed.
    ASSERT_FALSE(url_refusal(url));
    const auto request = win::shell_open_request(url);
    EXPECT_EQ(request.verb, L"open");
    // Widening and narrowing back must give the same bytes, including the non-ASCII path in the
    // last URL.
    EXPECT_EQ(win::narrow(request.file), url);
    EXPECT_TRUE(request.parameters.empty());
    EXPECT_TRUE(request.directory.empty());
    EXPECT_EQ(request.show, SW_SHOWNORMAL);
  }
}

TEST(UrlOpener, OtherSchemesAreRefusedBeforeTheShellIsAsked) {
  struct Row {
    const char* url;
    const char* reason;
  };
  // The drive letter "C:" is read as a scheme and reported in lower case. A UNC path and a bare
  // file name have no scheme at all. CR and LF count as control characters.
  const Row rows[] = {
      {"file:///C:/Windows/System32/calc.exe", "the scheme \"file\" is not allowed (only http, https, mailto and tel)"},
      {"C:\\Windows\\System32\\calc.exe", "the scheme \"c\" is not allowed (only http, https, mailto and tel)"},
      {"ms-settings:privacy", "the scheme \"ms-settings\" is not allowed (only http, https, mailto and tel)"},
      {"javascript:alert(1)", "the scheme \"javascript\" is not allowed (only http, https, mailto and tel)"},
      {"\\\\server\\share\\x.exe", "the URL has no scheme"},
      {"calc.exe", "the URL has no scheme"},
      {"", "the URL is empty"},
      {"https://example.test/\r\nx", "the URL contains control characters"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    // The refusal comes back as the error text of open_url itself.
    Status opened = open_url(row.url);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), row.reason);
  }
}

TEST(Environment, NonAsciiValuesArriveAsUtf8AndFolderAsWide) {
  test::WideEnv env;
  // The value is set through the wide API, so it carries real non-ASCII characters rather than
  // bytes of some code page.
  env.set(L"LOCALAPPDATA", L"C:\\Users\\Zo\u00eb \u0141ukasz\\AppData\\Local");
  EXPECT_EQ(env_var("LOCALAPPDATA"), "C:\\Users\\Zo\xC3\xAB \xC5\x81ukasz\\AppData\\Local");
  EXPECT_EQ(local_app_data_dir("")->wstring(), L"C:\\Users\\Zo\u00eb \u0141ukasz\\AppData\\Local");
  EXPECT_EQ(path_to_utf8(*local_app_data_dir("")), *env_var("LOCALAPPDATA"));
  EXPECT_EQ(path_from_utf8(*env_var("LOCALAPPDATA")), *local_app_data_dir(""));
  // An empty value and an unset variable differ: the first reads as "", the second as nullopt.
  env.set(L"KAV_EMPTY", L"");
  EXPECT_EQ(env_var("KAV_EMPTY"), "");
  env.unset(L"KAV_EMPTY");
  EXPECT_EQ(env_var("KAV_EMPTY"), std::nullopt);
  // A lone high surrogate has no UTF-8 form, so env_var reports the variable as absent.
  env.set(L"KAV_BROKEN", std::wstring(1, static_cast<wchar_t>(0xD800)));
  EXPECT_EQ(env_var("KAV_BROKEN"), std::nullopt);
  ASSERT_TRUE(executable_dir());
  EXPECT_TRUE(fs::exists(*executable_dir()));
  // The order matters to callers that try the names in turn.
  EXPECT_EQ(java_launcher_names(), (std::vector<std::string>{"java.exe", "javaw.exe"}));
}

TEST(Files, AppendsWhileAnotherHandleHoldsTheFileOpen) {
  test::WideTempDir temp;
  const fs::path log = temp.path() / L"desktop-backend.log";
  ASSERT_TRUE(append_bytes(log, "one\n", 4));
  // A reader that shares everything, as a log viewer does, keeps it open.
  HANDLE viewer = ::CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
  // The append must open the file with sharing that tolerates the viewer's handle, or this second
  // write fails.
  EXPECT_TRUE(append_bytes(log, "two\n", 4));
  ::CloseHandle(viewer);
  std::ifstream in(log, std::ios::binary);
  // Both lines appear in order, so the second append neither overwrote nor truncated the first.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one\ntwo\n");
}

TEST(Files, CopyReplacingSwapsTheWholeFileInOrLeavesTheOldOne) {
  test::WideTempDir temp;
  const fs::path source = temp.path() / L"java.exe";
  const fs::path target = temp.path() / L"staged java.exe";
  std::ofstream(source, std::ios::binary) << "new";
  std::ofstream(target, std::ios::binary) << "older and longer content";
  // The new content is shorter than the old, so any leftover tail of "older and longer content"
  // would show in the check below.
  ASSERT_TRUE(copy_file_replacing(source, target));
  std::ifstream copied(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "new");
  copied.close();
  // A failed copy reports the system's own message for the error code.
  const auto missing = copy_file_replacing(temp.path() / L"missing.exe", target);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), win::system_message(ERROR_FILE_NOT_FOUND));
  // The target keeps the 3 bytes of the earlier copy, and the folder holds only its 2 files, so
  // the failed attempt left no partial or temporary file behind.
  EXPECT_EQ(fs::file_size(target), 3u);
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 2);
}

TEST(LoopbackListener, NobodyOnAFreePortAndOurselvesOnTheFakeServers) {
  const std::uint16_t port = test::free_port();
  EXPECT_EQ(loopback_listener_owner(port), ListenerOwner::None);
  auto spawned = ChildProcess::spawn(SpawnSpec{KAV_FAKE_SERVER, {"--server.port=" + std::to_string(port)}, {}});
  ASSERT_TRUE(spawned) << spawned.error();
  ListenerOwner owner = ListenerOwner::None;
  // The fake server needs time to bind its port. This allows up to 200 polls 25 ms apart, about 5
  // s.
  for (int attempt = 0; attempt < 200 && owner == ListenerOwner::None; ++attempt) {
    owner = loopback_listener_owner(port);
    if (owner == ListenerOwner::None) ::Sleep(25);
  }
  // Windows names our own process; Wine's table names no owner (Unknown).
  // Either way our own server is never taken for another user's.
  EXPECT_TRUE(owner == ListenerOwner::CurrentUser || owner == ListenerOwner::Unknown) << static_cast<int>(owner);
  (void)spawned->terminate();
  test::run_to_end(spawned->wait());
}

TEST(ChildProcess, AProgramThatCannotStartReportsTheSystemsText) {
  auto spawned = ChildProcess::spawn(SpawnSpec{L"C:\\no\\such\\program.exe", {}, {}});
  ASSERT_FALSE(spawned);
  // The system's description of the failure is included, marked by "os error".
  EXPECT_NE(spawned.error().find("os error"), std::string::npos) << spawned.error();
}

TEST(ChildProcess, TerminateEndsWithExitCodeOneAndWaitReturns) {
  // The fake server runs until it is stopped.
  auto spawned = ChildProcess::spawn(
      SpawnSpec{KAV_FAKE_SERVER, {"--server.port=" + std::to_string(test::free_port())}, {}});
  ASSERT_TRUE(spawned) << spawned.error();
  ChildProcess child = std::move(spawned).value();
  EXPECT_EQ(child.try_wait().kind, ExitPoll::Kind::Running);
  ASSERT_TRUE(child.terminate());
  test::run_to_end(child.wait());
  const ExitPoll ended = child.try_wait();
  EXPECT_EQ(ended.kind, ExitPoll::Kind::Exited);
  // Ending by force gives exit code 1.
  EXPECT_EQ(ended.exit_code, 1u);
  EXPECT_FALSE(test::process_alive(static_cast<DWORD>(child.id())));
  // Ending an ended process again counts as done.
  EXPECT_TRUE(child.terminate());
}

TEST(ChildProcess, OutlivesTheThreadThatStartedItButNotTheProgram) {
  // The program: it starts the fake server from a thread that ends at once
  // and prints the server's id on its standard output.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  // The pipe becomes the program's standard output and error. Only the write end is inheritable,
  // so the program never holds the read end.
  ASSERT_TRUE(::CreatePipe(&read_end, &write_end, &inherit, 0));
  ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end;
  startup.hStdError = write_end;
  std::wstring command = win::widen(std::string("\"") + KAV_SPAWN_AND_WAIT + "\" \"" + KAV_FAKE_SERVER +
                                    "\" --server.port=" + std::to_string(test::free_port()));
  PROCESS_INFORMATION program{};
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &program))
      << win::last_error_text();
  ::CloseHandle(write_end);
  ::CloseHandle(program.hThread);
  std::string printed;
  char buffer[64];
  DWORD got = 0;
  // Reading stops at the first newline or when the pipe closes. The parent's copy of the write end
  // was closed right after CreateProcess, so a program that dies without printing makes ReadFile
  // fail instead of blocking forever.
  while (printed.find('\n') == std::string::npos && ::ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    printed.append(buffer, got);
  }
  ::CloseHandle(read_end);
  // strtoul parses the leading digits, and 0 means nothing was printed or parsed.
  const DWORD server_id = static_cast<DWORD>(std::strtoul(printed.c_str(), nullptr, 10));
  ASSERT_NE(server_id, 0u) << printed;
  HANDLE server = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, server_id);
  ASSERT_NE(server, nullptr) << win::last_error_text();

  // After 300 ms the server is expected still running, even though the thread that started it
  // ended at once.
  EXPECT_EQ(::WaitForSingleObject(server, 300), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the server ended with the thread that started it";
  // The program ends by force, as a killed process does: nothing of its own runs.
  ASSERT_TRUE(::TerminateProcess(program.hProcess, 9));
  ::CloseHandle(program.hProcess);
  // The server has 5 s to end after the program's forced exit. If it survives, it is ended here so
  // the test leaves no process behind.
  const DWORD waited = ::WaitForSingleObject(server, 5000);
  if (waited != WAIT_OBJECT_0) ::TerminateProcess(server, 1);
  ::CloseHandle(server);
  EXPECT_EQ(waited, static_cast<DWORD>(WAIT_OBJECT_0)) << "the server outlived the program that started it by 5 s";
}

}  // namespace
}  // namespace kav::os

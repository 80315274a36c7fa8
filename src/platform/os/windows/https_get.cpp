// HTTPS through WinHTTP: the system's TLS stack and certificate store check
// the server. WinHTTP's calls block, so each request runs on a small pool of
// its own and the caller's coroutine waits without holding a worker of the
// shared run time.
#include "platform/os/https_get.hpp"

#include <winhttp.h>

#include <algorithm>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

#include "platform/os/windows/wide_text.hpp"

namespace kav::os {
namespace {

// Owns one WinHTTP handle and closes it on destruction; copying is deleted so each handle is
// closed exactly once.
class Internet {
 public:
  explicit Internet(HINTERNET handle) : handle_(handle) {}
  Internet(const Internet&) = delete;
  Internet& operator=(const Internet&) = delete;
  ~Internet() {
    if (handle_ != nullptr) ::WinHttpCloseHandle(handle_);
  }
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HINTERNET handle_;
};

// Maps the WinHTTP codes the caller is likely to meet to fixed English texts; any other code is
// looked up in winhttp.dll's message table.
std::string winhttp_error_text(DWORD code) {
  switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
      return "operation timed out";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return "the server name could not be resolved";
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return "the connection was refused";
    case ERROR_WINHTTP_SECURE_FAILURE:
      return "the server's certificate was not accepted";
    // Wine's WinHTTP reports a refused certificate this way too, without
    // telling the reason.
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
      return "the secure connection could not be set up: the TLS handshake failed or the server's certificate "
             "was not accepted";
    default: {
      // WinHTTP's messages live in its own module.
      wchar_t* buffer = nullptr;
      const DWORD length = ::FormatMessageW(
          FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
          ::GetModuleHandleW(L"winhttp.dll"), code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
      // If the module has no entry for the code, error_text_of gives the system's text plus "(os
      // error N)"; the table's text ends with a line break, trimmed below.
      std::string text = length > 0 ? win::narrow(std::wstring_view(buffer, length)) : win::error_text_of(code);
      if (buffer != nullptr) ::LocalFree(buffer);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      return text;
    }
  }
}

// Every failure is worded "error sending request for url (<url>): <reason>", whatever stage it
// came from.
Expected<RawHttpResponse> fail(const HttpsGetRequest& request, DWORD code) {
  return error_text(fmt::format("error sending request for url ({}): {}", request.url, winhttp_error_text(code)));
}

// The first call, with no buffer, only learns the size in bytes and must fail with
// ERROR_INSUFFICIENT_BUFFER; any other outcome, such as a missing header, gives nullopt.
std::optional<std::wstring> query_header(HINTERNET handle, DWORD which) {
  DWORD size = 0;
  ::WinHttpQueryHeaders(handle, which, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size, WINHTTP_NO_HEADER_INDEX);
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
  // The size is in bytes, so it is halved into UTF-16 units; the resize after the second call
  // trims to the length that call reports.
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (!::WinHttpQueryHeaders(handle, which, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                             WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  value.resize(size / sizeof(wchar_t));
  return value;
}

// The whole exchange, blocking; every WinHTTP timeout is the time left.
Expected<RawHttpResponse> get_blocking(const HttpsGetRequest& request) {
  using namespace std::chrono;
  // A deadline 2500 ms away gives 2500 for the resolve, connect, send and receive timeouts alike;
  // a deadline already passed fails before any network work.
  const auto left = duration_cast<milliseconds>(request.deadline - steady_clock::now()).count();
  if (left <= 0) return fail(request, ERROR_WINHTTP_TIMEOUT);
  // Clamped to the largest int, since WinHTTP takes the timeouts as int.
  const int timeout = static_cast<int>(std::min<long long>(left, 0x7fffffff));

  // Session, connection and request are declared in that order, so they close in reverse, the
  // request first.
  Internet session(::WinHttpOpen(L"kavelund-desktop", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return fail(request, ::GetLastError());
  ::WinHttpSetTimeouts(session.get(), timeout, timeout, timeout, timeout);
  // Redirects are the caller's to follow, as with the plain client.
  DWORD no_redirects = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  ::WinHttpSetOption(session.get(), WINHTTP_OPTION_REDIRECT_POLICY, &no_redirects, sizeof(no_redirects));

  const int port = std::atoi(request.port.c_str());
  Internet connection(::WinHttpConnect(session.get(), win::widen(request.host).c_str(),
                                       static_cast<INTERNET_PORT>(port), 0));
  if (!connection) return fail(request, ::GetLastError());
  Internet call(::WinHttpOpenRequest(connection.get(), L"GET", win::widen(request.path).c_str(), nullptr,
                                     WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
  if (!call) return fail(request, ::GetLastError());
  const wchar_t* headers = L"Accept: */*\r\nConnection: close\r\n";
  // A header length of -1 tells WinHTTP the headers are a null-terminated string.
  if (!::WinHttpSendRequest(call.get(), headers, static_cast<DWORD>(-1L), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !::WinHttpReceiveResponse(call.get(), nullptr)) {
    return fail(request, ::GetLastError());
  }

  RawHttpResponse out;
  DWORD status = 0;
  DWORD size = sizeof(status);
  // WINHTTP_QUERY_FLAG_NUMBER returns the status as a DWORD rather than as text, so size starts as
  // sizeof(status).
  if (!::WinHttpQueryHeaders(call.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return fail(request, ::GetLastError());
  }
  out.status = status;
  if (auto location = query_header(call.get(), WINHTTP_QUERY_LOCATION)) out.location = win::narrow(*location);
  // Callers that need only the status and Location get them without any body being read.
  if (!request.read_body) return out;

  for (;;) {
    DWORD available = 0;
    if (!::WinHttpQueryDataAvailable(call.get(), &available)) return fail(request, ::GetLastError());
    if (available == 0) break;
    // Checked before reading, so the body never grows past the limit: with a limit of 1000, 900
    // bytes held and 200 available, the request fails.
    if (out.body.size() + available > request.body_limit) {
      return error_text(fmt::format("error sending request for url ({}): body limit exceeded", request.url));
    }
    const std::size_t start = out.body.size();
    out.body.resize(start + available);
    DWORD read = 0;
    if (!::WinHttpReadData(call.get(), out.body.data() + start, available, &read)) {
      return fail(request, ::GetLastError());
    }
    // The read may deliver fewer bytes than announced, so the body is trimmed to what arrived.
    out.body.resize(start + read);
    // The WinHTTP timeouts bound each single wait, not the whole download, so the overall deadline
    // is checked again after every chunk.
    if (steady_clock::now() >= request.deadline) return fail(request, ERROR_WINHTTP_TIMEOUT);
  }
  return out;
}

boost::asio::thread_pool& blocking_pool() {
  // Four threads run up to four blocking requests at once, and further ones queue; the pool is
  // never deleted, so no thread is joined during static destruction.
  static auto* pool = new boost::asio::thread_pool(4);  // lives until the process ends
  return *pool;
}

}  // namespace

awaitable<Expected<RawHttpResponse>> https_get_once(HttpsGetRequest request) {
  // co_spawn needs a default-constructible result, hence the optional.
  auto blocking = [](HttpsGetRequest request) -> awaitable<std::optional<Expected<RawHttpResponse>>> {
    co_return get_blocking(request);
  };
  // The request runs on a pool thread; the calling coroutine stays suspended until it finishes and
  // resumes through use_awaitable.
  auto result = co_await boost::asio::co_spawn(blocking_pool(), blocking(std::move(request)),
                                               boost::asio::use_awaitable);
  // The lambda always co_returns a value, so the optional is set whenever the await completes
  // normally.
  co_return std::move(*result);
}

}  // namespace kav::os

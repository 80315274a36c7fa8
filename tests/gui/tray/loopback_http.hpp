// Plain HTTP/1.0 requests to 127.0.0.1 for the display tests: the status
// line, the headers and the body of one answer.
#pragma once

#include <utility>  // must precede Boost.Asio under C++20 with GCC 12

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

namespace kav::test {

struct HttpAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

// Nothing when nobody answers on the port.
inline std::optional<HttpAnswer> http_get_local(std::uint16_t port, const std::string& path,
                                                const std::string& origin = {},
                                                const std::string& extra_headers = {}) {
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  boost::system::error_code error;
  socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
  if (error) return std::nullopt;
  std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
  if (!origin.empty()) request += "Origin: " + origin + "\r\n";
  request += extra_headers;
  request += "\r\n";
  boost::asio::write(socket, boost::asio::buffer(request), error);
  if (error) return std::nullopt;
  std::string raw;
  boost::asio::read(socket, boost::asio::dynamic_buffer(raw), error);
  const std::size_t head_end = raw.find("\r\n\r\n");
  if (head_end == std::string::npos) return std::nullopt;
  HttpAnswer answer;
  std::size_t line_end = raw.find("\r\n");
  const std::string status_line = raw.substr(0, line_end);
  const std::size_t space = status_line.find(' ');
  if (space == std::string::npos) return std::nullopt;
  answer.status = std::atoi(status_line.c_str() + space + 1);
  while (line_end < head_end) {
    const std::size_t next = raw.find("\r\n", line_end + 2);
    const std::string line = raw.substr(line_end + 2, next - line_end - 2);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::size_t value = colon + 1;
      while (value < line.size() && line[value] == ' ') ++value;
      answer.headers[name] = line.substr(value);
    }
    line_end = next;
  }
  answer.body = raw.substr(head_end + 4);
  return answer;
}

// True when something accepts connections on the loopback port.
inline bool port_in_use(std::uint16_t port) {
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  boost::system::error_code error;
  socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
  return !error;
}

// Waits, bounded, for the port to be free: a server of a test that just
// ended may still be going away.
inline bool port_frees_up(std::uint16_t port, std::chrono::milliseconds bound = std::chrono::seconds(15)) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (port_in_use(port)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return true;
}

}  // namespace kav::test

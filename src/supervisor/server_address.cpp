#include "supervisor/server_address.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <boost/url/parse.hpp>

namespace kav {
namespace {

constexpr std::uint64_t kTooLarge = 1ull << 32;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// One part of an IPv4 address as URL parsers read it: decimal, octal after a
// leading 0, hexadecimal after 0x; capped at kTooLarge.
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
  if (part.empty()) return std::nullopt;
  unsigned radix = 10;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    radix = 16;
    part.remove_prefix(2);
  } else if (part.size() >= 2 && part[0] == '0') {
    radix = 8;
    part.remove_prefix(1);
  }
  std::uint64_t value = 0;
  for (const char c : part) {
    unsigned digit = radix;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    if (digit >= radix) return std::nullopt;
    value = std::min(value * radix + digit, kTooLarge);
  }
  return value;
}

// The address a host of one to four such numbers stands for ("127.1" is
// 127.0.0.1, "2130706433" too); none for any other host.
std::optional<std::uint32_t> ipv4_address(std::string_view host) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dot = host.find('.', start);
    parts.push_back(host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() > 1 && parts.back().empty()) parts.pop_back();  // one trailing dot
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (const auto part : parts) {
    const auto number = ipv4_number(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  std::uint64_t address = numbers.back();
  if (address >= (1ull << (8 * (5 - numbers.size())))) return std::nullopt;
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
    address += numbers[i] << (8 * (3 - i));
  }
  return static_cast<std::uint32_t>(address);
}

bool loopback_host(const boost::urls::url_view& url) {
  if (url.host_type() == boost::urls::host_type::ipv6) return url.host_ipv6_address().is_loopback();
  if (url.host_type() == boost::urls::host_type::ipvfuture) return false;
  const std::string host = lower(url.host());  // percent escapes decoded
  return host == "localhost" || ipv4_address(host) == 0x7F000001u;
}

// The port written in the URL, or the scheme's; none when it is out of range.
std::optional<std::uint32_t> effective_port(const boost::urls::url_view& url) {
  const std::string_view written = url.port();
  if (written.empty()) return lower(url.scheme()) == "https" ? 443u : 80u;
  std::uint32_t port = 0;
  for (const char c : written) {
    port = port * 10 + static_cast<std::uint32_t>(c - '0');
    if (port > 65535) return std::nullopt;
  }
  return port;
}

}  // namespace

bool is_own_server_address(std::string_view url, std::uint16_t port) {
  const auto parsed = boost::urls::parse_uri(url);
  if (!parsed || !parsed->has_authority()) return false;
  return loopback_host(*parsed) && effective_port(*parsed) == port;
}

}  // namespace kav

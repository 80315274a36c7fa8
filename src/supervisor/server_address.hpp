// Which URLs go to the local server's own address. The page holds its
// requests to these addresses until the program vouches for the listener
// there; the program checks that listener's owner before it fetches from them
// itself. Both follow one rule.
#pragma once

#include <cstdint>
#include <string_view>

namespace kav {

// True when `url` names 127.0.0.1, localhost or [::1] on `port`, however a URL
// parser reads the host (any case, percent escapes, an IPv4 address in short,
// octal or hexadecimal form, an IPv6 address with its zeros written out) and
// whether the port is written or implied (443 for https, else 80).
bool is_own_server_address(std::string_view url, std::uint16_t port);

}  // namespace kav

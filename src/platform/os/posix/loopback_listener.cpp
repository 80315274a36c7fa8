// Listening sockets from the kernel's TCP tables. Each line gives the local
// address as hexadecimal words in host order, the state (0A: listening) and
// the uid of the socket's owner.
#include "platform/os/loopback_listener.hpp"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kav::os {
namespace {

// Bound to an address that a connection to 127.0.0.1 or ::1 reaches:
// 127.0.0.1 or every address for IPv4; ::1, ::, ::ffff:0.0.0.0 or
// ::ffff:127.0.0.1 for IPv6.
bool reaches_loopback(const std::string& address) {
  static const char* const kAddresses[] = {
      "0100007F",
      "00000000",
      "00000000000000000000000001000000",
      "00000000000000000000000000000000",
      "0000000000000000FFFF000000000000",
      "0000000000000000FFFF00000100007F",
  };
  for (const char* candidate : kAddresses) {
    if (address == candidate) return true;
  }
  return false;
}

struct Owners {
  bool ours = false;
  bool others = false;
};

// False when the table cannot be read.
bool scan_table(const char* table, std::uint16_t port, uid_t self, Owners& owners) {
  std::ifstream in(table);
  if (!in) return false;
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits;
    unsigned long uid = 0;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid;
    if (!fields || state != "0A") continue;
    const std::size_t colon = local.rfind(':');
    if (colon == std::string::npos) continue;
    unsigned long local_port = 0;
    try {
      local_port = std::stoul(local.substr(colon + 1), nullptr, 16);
    } catch (const std::exception&) {
      continue;
    }
    if (local_port != port || !reaches_loopback(local.substr(0, colon))) continue;
    (uid == self ? owners.ours : owners.others) = true;
  }
  return true;
}

}  // namespace

ListenerOwner loopback_listener_owner(std::uint16_t port) {
  Owners owners;
  const uid_t self = ::geteuid();
  const bool read_v4 = scan_table("/proc/net/tcp", port, self, owners);
  const bool read_v6 = scan_table("/proc/net/tcp6", port, self, owners);
  if (owners.others) return ListenerOwner::OtherUser;
  if (owners.ours) return ListenerOwner::CurrentUser;
  return read_v4 || read_v6 ? ListenerOwner::None : ListenerOwner::Unknown;
}

}  // namespace kav::os

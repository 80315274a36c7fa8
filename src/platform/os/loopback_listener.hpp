// Who owns the sockets that would take a connection to a port of 127.0.0.1 or
// ::1 (every address "localhost" may lead to): a process of the user running
// this program, or someone else's. The local server is only adopted, and only
// sent the user's data, when it is ours.
#pragma once

#include <cstdint>

namespace kav::os {

enum class ListenerOwner {
  None,         // nothing listens there
  CurrentUser,  // every listener belongs to this program's user
  OtherUser,    // at least one listener belongs to another user
  Unknown,      // the system could not be asked
};

// Linux: the owner uid of the listening TCP sockets bound to 127.0.0.1, ::1 or
// every address, from the kernel's tables (/proc/net/tcp, /proc/net/tcp6),
// compared with the effective uid.
// Windows: GetExtendedTcpTable(TCP_TABLE_OWNER_PID_LISTENER) for IPv4 and IPv6
// gives the owning process; its token's user SID (OpenProcess with
// PROCESS_QUERY_LIMITED_INFORMATION, OpenProcessToken, TokenUser) is compared
// with this process's; a process that cannot be opened counts as OtherUser.
ListenerOwner loopback_listener_owner(std::uint16_t port);

}  // namespace kav::os

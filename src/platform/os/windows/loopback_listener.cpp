// The owners of the listeners on a loopback port: the system's TCP tables
// name the owning process, whose token names its user.
#include "platform/os/loopback_listener.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>

#include <cstring>
#include <vector>

#include "platform/os/windows/wide_text.hpp"

namespace kav::os {
namespace {

using win::Handle;

// The user SID of a process's token, as bytes; empty when it cannot be read.
std::vector<unsigned char> user_of(HANDLE process) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  Handle owned(token);
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  if (size == 0 || !::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
  const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
  const DWORD length = ::GetLengthSid(user->User.Sid);
  const auto* bytes = static_cast<const unsigned char*>(user->User.Sid);
  return std::vector<unsigned char>(bytes, bytes + length);
}

// The owning processes of the listeners on `port` for one address family;
// false when the table cannot be read.
template <typename Table, typename Row>
bool listener_pids(ULONG family, std::uint16_t port, bool (*loopback_or_any)(const Row&), std::vector<DWORD>& pids) {
  DWORD size = 0;
  ::GetExtendedTcpTable(nullptr, &size, FALSE, family, TCP_TABLE_OWNER_PID_LISTENER, 0);
  std::vector<unsigned char> buffer(size + 1024);
  size = static_cast<DWORD>(buffer.size());
  if (::GetExtendedTcpTable(buffer.data(), &size, FALSE, family, TCP_TABLE_OWNER_PID_LISTENER, 0) != NO_ERROR) {
    return false;
  }
  const auto* table = reinterpret_cast<const Table*>(buffer.data());
  for (DWORD i = 0; i < table->dwNumEntries; ++i) {
    const Row& row = table->table[i];
    if (ntohs(static_cast<u_short>(row.dwLocalPort)) == port && loopback_or_any(row)) pids.push_back(row.dwOwningPid);
  }
  return true;
}

bool v4_loopback_or_any(const MIB_TCPROW_OWNER_PID& row) {
  const ULONG address = ntohl(row.dwLocalAddr);
  return address == INADDR_ANY || (address >> 24) == 127;
}

bool v6_loopback_or_any(const MIB_TCP6ROW_OWNER_PID& row) {
  static const unsigned char any[16] = {};
  static const unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return std::memcmp(row.ucLocalAddr, any, 16) == 0 || std::memcmp(row.ucLocalAddr, loopback, 16) == 0;
}

}  // namespace

ListenerOwner loopback_listener_owner(std::uint16_t port) {
  std::vector<DWORD> pids;
  if (!listener_pids<MIB_TCPTABLE_OWNER_PID, MIB_TCPROW_OWNER_PID>(AF_INET, port, v4_loopback_or_any, pids) ||
      !listener_pids<MIB_TCP6TABLE_OWNER_PID, MIB_TCP6ROW_OWNER_PID>(AF_INET6, port, v6_loopback_or_any, pids)) {
    return ListenerOwner::Unknown;
  }
  if (pids.empty()) return ListenerOwner::None;
  const auto ours = user_of(::GetCurrentProcess());
  if (ours.empty()) return ListenerOwner::Unknown;
  for (DWORD pid : pids) {
    // Process 0 owns no socket on Windows; a table that names it (Wine's
    // does) cannot tell the owner.
    if (pid == 0) return ListenerOwner::Unknown;
    Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    // A process we may not even look at belongs to someone else.
    if (!process || user_of(process.get()) != ours) return ListenerOwner::OtherUser;
  }
  return ListenerOwner::CurrentUser;
}

}  // namespace kav::os

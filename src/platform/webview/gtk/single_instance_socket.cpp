// Single instance through an abstract Unix socket named after the application
// identifier and the user id. It needs no session bus and vanishes with the
// process. Abstract sockets have no file permissions and any user may take
// any name, so both ends check the peer's user id before trusting it.
#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <fmt/format.h>
#include <glib-unix.h>

#include "platform/webview/single_instance_channel.hpp"
#include "platform/webview/single_instance_message.hpp"

namespace kav::wv {
namespace {

constexpr std::size_t MAX_MESSAGE_BYTES = 256 * 1024;
constexpr int CLAIM_ATTEMPTS = 20;
constexpr std::chrono::milliseconds CLAIM_RETRY_PAUSE{50};

int listening_fd = -1;
HandOverReceiver receiver;

sockaddr_un slot_address(const std::string& identifier, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string name = fmt::format("{}-si-{}", identifier, getuid());
  name = name.substr(0, sizeof(address.sun_path) - 2);
  std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] = 0: abstract
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return address;
}

// One connection of a later copy: read until it closes, then hand over.
struct Connection {
  int fd;
  std::string data;
};

gboolean on_connection_readable(gint fd, GIOCondition, gpointer user_data) {
  auto* connection = static_cast<Connection*>(user_data);
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return G_SOURCE_CONTINUE;
  if (n > 0 && connection->data.size() + static_cast<std::size_t>(n) <= MAX_MESSAGE_BYTES) {
    connection->data.append(buffer, static_cast<std::size_t>(n));
    return G_SOURCE_CONTINUE;
  }
  if (n == 0) {
    HandOverMessage handed = parse_hand_over(connection->data);
    if (receiver) receiver(std::move(handed.args), std::move(handed.cwd));
  }
  close(fd);
  delete connection;
  return G_SOURCE_REMOVE;
}

// The user id of the process at the other end of a connected socket.
std::optional<uid_t> peer_uid(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return std::nullopt;
  return peer.uid;
}

gboolean on_listener_readable(gint fd, GIOCondition, gpointer) {
  int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (client < 0) return G_SOURCE_CONTINUE;
  if (peer_uid(client) != getuid()) {
    close(client);  // another user's process: not a copy of ours
    return G_SOURCE_CONTINUE;
  }
  g_unix_fd_add(client, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_connection_readable,
                new Connection{client, {}});
  return G_SOURCE_CONTINUE;
}

bool send_all(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

enum class HandOver { Done, Failed, ForeignHolder };

// Done when the running copy took the message. The listener's user id is
// checked before anything is sent: another user's process may hold the name.
HandOver hand_over(const sockaddr_un& address, socklen_t length, const std::string& message,
                   uid_t& holder) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return HandOver::Failed;
  HandOver result = HandOver::Failed;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    const auto uid = peer_uid(fd);
    if (uid && *uid != getuid()) {
      holder = *uid;
      result = HandOver::ForeignHolder;
    } else if (uid && send_all(fd, message)) {
      result = HandOver::Done;
    }
  }
  close(fd);
  return result;
}

}  // namespace

Expected<InstanceRole> claim_single_instance(const std::string& identifier,
                                             const std::vector<std::string>& args,
                                             const std::string& cwd, HandOverReceiver on_hand_over) {
  socklen_t length = 0;
  sockaddr_un address = slot_address(identifier, length);
  const std::string message = hand_over_message(args, cwd);

  // Bounded: a copy that is just ending may hold the name for a moment.
  int last_error = 0;
  for (int attempt = 0; attempt < CLAIM_ATTEMPTS; ++attempt) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return error_text(fmt::format("single instance: {}", std::strerror(errno)));
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, 16) == 0) {
      listening_fd = fd;
      receiver = std::move(on_hand_over);
      g_unix_fd_add(fd, G_IO_IN, on_listener_readable, nullptr);
      return InstanceRole::Primary;
    }
    last_error = errno;
    close(fd);
    if (last_error != EADDRINUSE) break;
    uid_t holder = 0;
    switch (hand_over(address, length, message, holder)) {
      case HandOver::Done:
        return InstanceRole::Secondary;
      case HandOver::ForeignHolder:
        std::fprintf(stderr,
                     "single instance: the slot is held by a process of user %u, not ours; "
                     "running without hand-over\n",
                     static_cast<unsigned>(holder));
        return InstanceRole::Primary;
      case HandOver::Failed:
        break;
    }
    std::this_thread::sleep_for(CLAIM_RETRY_PAUSE);
  }
  return error_text(fmt::format("single instance: {}", std::strerror(last_error)));
}

void release_single_instance() {
  if (listening_fd >= 0) {
    close(listening_fd);
    listening_fd = -1;
  }
}

std::vector<std::string> process_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.emplace_back(all, start, end - start);
    start = end + 1;
  }
  if (!args.empty()) args.erase(args.begin());  // the program itself
  return args;
}

std::string current_folder() {
  gchar* folder = g_get_current_dir();
  std::string out(folder);
  g_free(folder);
  return out;
}

}  // namespace kav::wv

#include "supervisor/backend_manager.hpp"

#include <nlohmann/json.hpp>

namespace kav {

// Each call returns a fresh record; callers share it only by copying the returned pointer.
BackendHandle make_backend_handle(BootSettings settings) {
  return std::make_shared<BackendHandleState>(settings);
}

std::string_view boot_state_text(BootState state) {
  switch (state) {
    case BootState::Starting:
      return "starting";
    case BootState::Ready:
      return "ready";
    // Failed, and any value outside the enum, reads as "failed".
    default:
      return "failed";
  }
}

void serialize_boot_state(std::string& out, BootState state, bool first_member) {
  if (!first_member) out += ',';
  out += "\"state\":\"";
  out += boot_state_text(state);
  out += '"';
}

// For example, Ready with no message gives {"state":"ready","message":null}. The state is always
// written first, so it carries no leading comma.
std::string boot_status_json(const BackendBootStatus& status) {
  std::string out = "{";
  serialize_boot_state(out, status.state, true);
  out += ",\"message\":";
  if (status.message) {
    // Invalid UTF-8 is replaced rather than thrown: this cannot fail.
    out += nlohmann::json(*status.message)
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else {
    out += "null";
  }
  out += '}';
  return out;
}

}  // namespace kav

// Placeholder until the permission set's authority lands: refuses every
// plug-in command, which is the safe answer.
#include <fmt/format.h>

#include "platform/webview/command_authority.hpp"

namespace kav::wv {

Status check_command_authority(const permissions::PermissionSet&, std::string_view command,
                               std::string_view) {
  return error_text(fmt::format("Command {} not allowed by ACL", command));
}

}  // namespace kav::wv

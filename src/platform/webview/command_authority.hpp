// Holds the page's plug-in commands against the permission set's resolved
// grants. Names without the "plugin:" prefix never come here.
#pragma once

#include <string_view>

#include "context/permissions/permission_types.hpp"
#include "runtime/expected.hpp"

namespace kav::wv {

// ok() when a grant for `command` applies to the calling window; otherwise the
// refusal "Command <command> not allowed by ACL".
Status check_command_authority(const permissions::PermissionSet& set, std::string_view command,
                               std::string_view window_label);

}  // namespace kav::wv

// The constant record the framework builds the application from. Built once
// on the context thread at start-up, read-only and lock-free afterwards.
#pragma once

#include "context/application_config.hpp"
#include "context/permissions/permission_types.hpp"
#include "context/web_asset_table.hpp"

namespace kav {

struct ApplicationContext {
  ApplicationConfig config;
  WebAssetTable assets;
  DefaultIcon default_window_icon;
  PackageInfo package_info;
  permissions::PermissionSet permissions;
};

// Takes the asset table and builds every other member from constants.
// Throws only if a built-in constant fails to parse (a fault of the build).
ApplicationContext build_generated_context(WebAssetTable assets);

// Parts of the context, exposed for tests and the tray.
ApplicationConfig generated_config();
PackageInfo generated_package_info();
DefaultIcon generated_default_icon();

}  // namespace kav

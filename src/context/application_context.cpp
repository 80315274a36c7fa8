/*
 * Assembles the application's constant context from literals in this file: the configuration with
 * one main window, package information whose version is parsed from the same version string, the
 * default icon and the resolved permission set. Every failure surfaces as std::runtime_error,
 * whether from an invalid development URL, an unparsable version or a permission set that does not
 * build. A caller therefore gets either a complete context or an exception, never a partly filled
 * one.
 */
#include "context/application_context.hpp"

#include <stdexcept>

#include "context/permissions/permission_resolution.hpp"
#include "context/semantic_version.hpp"

namespace kav {
namespace {

constexpr const char* PRODUCT_NAME = "ORVIK AI Rodozererazu";
constexpr const char* VERSION = "1.0.1";

// Sets only label, url, title, size and minimum size; every other field keeps its struct default,
// so the window is left for the window system to place and stays resizable.
MainWindowSettings main_window_settings() {
  MainWindowSettings window;
  window.label = "main";
  window.url = "index.html";
  window.title = PRODUCT_NAME;
  window.width = 1280.0;
  window.height = 800.0;
  window.min_width = 900.0;
  window.min_height = 600.0;
  return window;
}

// The development server is never used by this build; the value must still
// be a valid URL, like every other constant here.
void require_http_url(const std::string& url) {
  if (!url.starts_with("http://") || url.size() <= 7) {
    throw std::runtime_error("invalid development URL: " + url);
  }
}

}  // namespace

ApplicationConfig generated_config() {
  ApplicationConfig config;
  config.product_name = PRODUCT_NAME;
  config.version = VERSION;
  config.identifier = "com.kavelund.desktop";
  config.windows.push_back(main_window_settings());
  config.content_security_policy = std::string(CONTENT_SECURITY_POLICY);
  config.dev_url = "http://localhost:1420";
  require_http_url(config.dev_url);
  config.frontend_dist = "../dist";
  config.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                         "icons/icon.ico", "icons/icon.png"};
  // Inert: nothing registers or reads this scheme.
  config.plugins = {{"deep-link", {{"desktop", {{"schemes", {"kavelund"}}}}}}};
  return config;
}

PackageInfo generated_package_info() {
  // The version is parsed from the same constant used for config.version, so the two cannot
  // disagree; a parse error's message becomes the exception text.
  auto version = parse_semantic_version(VERSION);
  if (!version) throw std::runtime_error(version.error());
  return PackageInfo{
      .name = PRODUCT_NAME,
      .version = *version,
      .authors = "",
      .description = "Quor Desktop \u2014 Native AI assistant with energy monitoring, trace "
                     "debugging, and learning visualization",
      .crate_name = "quor-desktop",
  };
}

ApplicationContext build_generated_context(WebAssetTable assets) {
  ApplicationContext context;
  context.config = generated_config();
  context.assets = assets;
  context.default_window_icon = generated_default_icon();
  context.package_info = generated_package_info();
  // Built last, so a permission failure throws only after the configuration and package info have
  // passed their own checks; the set's error string becomes the exception message.
  auto permission_set = permissions::build_permission_set();
  if (!permission_set) throw std::runtime_error(permission_set.error());
  context.permissions = std::move(*permission_set);
  return context;
}

}  // namespace kav

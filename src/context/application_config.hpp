// The program's built-in configuration: product, window, security policy and
// package information. Every value is a constant of the build; nothing is read
// from a file or the command line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kav {

// The page's content-security policy; served on every HTML page, with the
// asset table's script hashes added to script-src. Media may come from the
// local server's own origin only (the digest player).
inline constexpr std::string_view CONTENT_SECURITY_POLICY =
    "default-src 'self'; script-src 'self' 'unsafe-inline'; style-src 'self' 'unsafe-inline'; "
    "connect-src 'self' http://localhost:* http://127.0.0.1:* ws://localhost:* ws://127.0.0.1:*; "
    "img-src 'self' data: blob:; media-src 'self' http://127.0.0.1:8000";

struct MainWindowSettings {
  std::string label = "main";
  std::string url = "index.html";  // the start page, served from the embedded assets
  std::string title;
  double width = 0;
  double height = 0;
  std::optional<double> min_width;
  std::optional<double> min_height;
  std::optional<double> max_width;
  std::optional<double> max_height;
  std::optional<double> x;  // none: the window system places the window
  std::optional<double> y;
  bool center = false;
  bool create = true;  // created by the framework at start-up
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool visible = true;
  bool focus = true;
  bool decorations = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
};

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;
  std::string build;

  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

struct ApplicationConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<MainWindowSettings> windows;
  std::string content_security_policy;
  std::string dev_url;          // used only with a development server
  std::string frontend_dist;    // the web build output, relative to the config
  std::vector<std::string> bundle_icons;
  nlohmann::json plugins;       // plug-in configuration ({"deep-link": ...}, inert)
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string crate_name;  // the package name
};

// 16 x 16 RGBA, rows from the top: the window's and the tray's icon.
struct DefaultIcon {
  static constexpr int WIDTH = 16;
  static constexpr int HEIGHT = 16;
  std::array<std::uint8_t, WIDTH * HEIGHT * 4> rgba{};
};

}  // namespace kav

// What the application hands the layer to build a tray icon with its menu.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kav::wv {

class AppHandle;

struct TrayMenuItem {
  std::string id;
  std::string text;
  bool enabled = true;
};

struct TrayIconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes per pixel
};

struct TraySpec {
  std::string id;
  TrayIconImage icon;
  std::string tooltip;
  std::vector<TrayMenuItem> menu;  // in order, no separators
  // Called on the main thread with the activated item's id.
  std::function<void(AppHandle&, const std::string& item_id)> on_menu_event;
};

}  // namespace kav::wv

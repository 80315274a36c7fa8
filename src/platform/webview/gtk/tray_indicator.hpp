// A tray icon with a menu, through ayatana-appindicator (StatusNotifierItem,
// with an embedded-icon fall-back where no watcher runs).
#pragma once

#include <memory>
#include <string>

#include "platform/webview/tray.hpp"
#include "runtime/expected.hpp"

typedef struct _AppIndicator AppIndicator;
typedef struct _GtkWidget GtkWidget;

namespace kav::wv::gtk {

class GtkApp;

class TrayIndicator {
 public:
  static Expected<std::unique_ptr<TrayIndicator>> create(GtkApp& app, TraySpec spec);
  ~TrayIndicator();
  TrayIndicator(const TrayIndicator&) = delete;
  TrayIndicator& operator=(const TrayIndicator&) = delete;

 private:
  TrayIndicator(GtkApp& app, TraySpec spec) : app_(app), spec_(std::move(spec)) {}
  static void on_item_activated(GtkWidget* item, void* self);
  // Registers the icon with the tray host; the error says why it could not.
  Status show();

  GtkApp& app_;
  TraySpec spec_;
  AppIndicator* indicator_ = nullptr;
  GtkWidget* menu_ = nullptr;
  std::string icon_folder_;
  std::string icon_name_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kav::wv::gtk

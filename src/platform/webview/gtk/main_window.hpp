// A top-level GTK window holding one WebKit web view that shows a page of
// the application's origin. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "context/application_config.hpp"
#include "platform/webview/window.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace kav::wv::gtk {

class GtkApp;

class MainWindow final : public Window {
 public:
  static Expected<std::unique_ptr<MainWindow>> create(GtkApp& app, WebKitWebContext* web_context,
                                                      const MainWindowSettings& settings);
  ~MainWindow() override;

  const std::string& label() const override { return label_; }
  Expected<bool> is_visible() const override;
  Status show() override;
  Status hide() override;
  Status set_focus() override;
  Status set_title(const std::string& title) override;

  // Destroys the widget without raising the last-window exit request.
  void close_silently();

 private:
  MainWindow(GtkApp& app, std::string label) : app_(app), label_(std::move(label)) {}
  static void on_destroy(GtkWidget* widget, void* self);

  GtkApp& app_;
  std::string label_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
};

}  // namespace kav::wv::gtk

#include "platform/webview/gtk/tray_indicator.hpp"

#include <cstdio>
#include <filesystem>

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>
#include <unistd.h>

#include "platform/webview/gtk/gtk_app.hpp"

namespace kav::wv::gtk {
namespace {

constexpr const char* ITEM_ID_KEY = "kavelund-item-id";
constexpr unsigned TRAY_DELAY_AFTER_LOAD_MS = 1000;

// AppIndicator takes icons by name from a folder: write the picture into a
// private folder of this process under the runtime (or temporary) folder.
Expected<std::string> write_icon(const TrayIconImage& icon, const std::string& tray_id,
                                 std::string& folder_out) {
  if (icon.width <= 0 || icon.height <= 0 ||
      icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) {
    return error_text("the tray icon is not a valid RGBA picture");
  }
  std::string tmpl = std::string(g_get_user_runtime_dir()) + "/kavelund-tray-XXXXXX";
  gchar* folder = g_mkdtemp_full(tmpl.data(), 0700);
  if (!folder) return error_text("cannot create the tray icon folder");
  folder_out = folder;
  std::string name = "kavelund-tray-" + tray_id;
  std::string path = folder_out + "/" + name + ".png";
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                                icon.height, icon.width * 4);
  g_bytes_unref(bytes);
  GError* error = nullptr;
  gboolean saved = gdk_pixbuf_save(pixbuf, path.c_str(), "png", &error, nullptr);
  g_object_unref(pixbuf);
  if (!saved) {
    std::string text = error ? error->message : "unknown error";
    g_clear_error(&error);
    return error_text("cannot write the tray icon: " + text);
  }
  return name;
}

}  // namespace

Expected<std::unique_ptr<TrayIndicator>> TrayIndicator::create(GtkApp& app, TraySpec spec) {
  std::unique_ptr<TrayIndicator> self(new TrayIndicator(app, std::move(spec)));
  auto icon_name = write_icon(self->spec_.icon, self->spec_.id, self->icon_folder_);
  if (!icon_name) return error_text(icon_name.error());
  self->icon_name_ = *icon_name;

  self->menu_ = gtk_menu_new();
  g_object_ref_sink(self->menu_);
  for (const TrayMenuItem& item : self->spec_.menu) {
    GtkWidget* widget = gtk_menu_item_new_with_label(item.text.c_str());
    gtk_widget_set_sensitive(widget, item.enabled);
    g_object_set_data_full(G_OBJECT(widget), ITEM_ID_KEY, g_strdup(item.id.c_str()), g_free);
    g_signal_connect(widget, "activate", G_CALLBACK(&TrayIndicator::on_item_activated), self.get());
    gtk_menu_shell_append(GTK_MENU_SHELL(self->menu_), widget);
    gtk_widget_show(widget);
  }

  // Registering with the tray host talks to the session bus (and, without
  // one, tries to start it), blocking the main loop for about 0.1 s: done a
  // moment after the start page has loaded, so its first paint is not held.
  TrayIndicator* raw = self.get();
  app.after_start_page_loaded([raw, alive = self->alive_] {
    auto* pending = new std::pair<TrayIndicator*, std::shared_ptr<bool>>(raw, alive);
    g_timeout_add_full(G_PRIORITY_DEFAULT, TRAY_DELAY_AFTER_LOAD_MS,
                       [](gpointer data) -> gboolean {
                         auto* p = static_cast<std::pair<TrayIndicator*, std::shared_ptr<bool>>*>(data);
                         // Setup has returned by now: a failure here can only be reported.
                         if (!*p->second) return G_SOURCE_REMOVE;
                         if (Status shown = p->first->show(); !shown) {
                           std::fprintf(stderr, "Failed to show the tray icon: %s\n", shown.error().c_str());
                         }
                         return G_SOURCE_REMOVE;
                       },
                       pending, [](gpointer data) {
                         delete static_cast<std::pair<TrayIndicator*, std::shared_ptr<bool>>*>(data);
                       });
  });
  return self;
}

Status TrayIndicator::show() {
  if (indicator_) return ok();
  std::string indicator_id = "kavelund-" + spec_.id;
  // The icon by its full path: with an icon-theme path instead, the library's
  // fall-back (no tray watcher) reads past the end of the theme's search path.
  std::string icon_path = icon_folder_ + "/" + icon_name_ + ".png";
  std::error_code missing;
  if (!std::filesystem::exists(icon_path, missing)) {
    return error_text("the icon file " + icon_path + " is gone");
  }
  indicator_ = app_indicator_new(indicator_id.c_str(), icon_path.c_str(),
                                 APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  if (indicator_ == nullptr) return error_text("the tray library did not create the indicator");
  app_indicator_set_title(indicator_, spec_.tooltip.c_str());
  app_indicator_set_menu(indicator_, GTK_MENU(menu_));
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  return ok();
}

TrayIndicator::~TrayIndicator() {
  *alive_ = false;
  if (indicator_) {
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(indicator_);
  }
  if (menu_) {
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
  }
  if (!icon_folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(icon_folder_, ignored);
  }
}

void TrayIndicator::on_item_activated(GtkWidget* item, void* data) {
  auto* self = static_cast<TrayIndicator*>(data);
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), ITEM_ID_KEY));
  if (id && self->spec_.on_menu_event) self->spec_.on_menu_event(self->app_, id);
}

}  // namespace kav::wv::gtk

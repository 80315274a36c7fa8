/*
 * Builds and drives one top-level GTK window holding a WebKit view on the application's origin.
 * `create` applies the window settings, size hints and icon, and gives the view its own content
 * manager with the command bridge and the optional bench hook. It chooses hardware acceleration,
 * hooks the destroy, load and policy signals, and loads the start page. The navigation policy
 * keeps the view on the origin and sends user-followed web links to the browser. After destruction
 * `window_` and `web_view_` are null, and every public method then reports "the window is closed".
 * The destructor and `close_silently` disconnect the destroy handler first, so
 * `GtkApp::window_destroyed` is not called for them.
 */
#include "platform/webview/gtk/main_window.hpp"

#include <cmath>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "context/application_context.hpp"
#include "platform/os/environment.hpp"
#include "platform/webview/compositing_policy.hpp"
#include "platform/webview/gtk/asset_scheme.hpp"
#include "platform/webview/gtk/bench_hook.hpp"
#include "platform/webview/gtk/command_bridge.hpp"
#include "platform/webview/gtk/gl_renderer.hpp"
#include "platform/webview/gtk/gtk_app.hpp"
#include "platform/webview/url_opening.hpp"

namespace kav::wv::gtk {
namespace {

GdkPixbuf* icon_pixbuf(const DefaultIcon& icon) {
  // The icon is RGBA with alpha, eight bits per channel, so a row is WIDTH×4 bytes and `rgba` must
  // hold WIDTH×HEIGHT×4 of them. The pixbuf keeps the bytes, so this reference can be dropped at
  // once.
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, DefaultIcon::WIDTH,
                                                DefaultIcon::HEIGHT, DefaultIcon::WIDTH * 4);
  g_bytes_unref(bytes);
  return pixbuf;
}

// Layers only where a graphics processor draws them; the renderer is asked
// once per process, the override at every window.
WebKitHardwareAccelerationPolicy acceleration_policy() {
  // The function-local static probes the renderer only on the first call; the environment override
  // is read again for every window.
  static const std::optional<std::string> renderer = gl_renderer_name();
  const std::optional<std::string> override_value = os::env_var(COMPOSITING_OVERRIDE_VARIABLE);
  const Compositing choice = choose_compositing(override_value, renderer);
  return choice == Compositing::layers ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                       : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

// This rounds to the nearest pixel, halves away from zero: 799.5 becomes 800 and 799.4 becomes
// 799.
int to_pixels(double value) { return static_cast<int>(std::lround(value)); }

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer app) {
  // Every window connects this, so any view's first finished load marks the start page as loaded;
  // later calls do nothing.
  if (event == WEBKIT_LOAD_FINISHED) static_cast<GtkApp*>(app)->start_page_loaded();
}

bool is_web_address(std::string_view uri) {
  return uri.starts_with("http://") || uri.starts_with("https://");
}

// The window stays on the application's own origin: a page of anywhere else
// would leave the user with no way back to the interface. A web address the
// user followed opens in their browser instead; anything else is dropped.
// (Frames cannot leave the origin either: the content policy allows only it.)
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  // Only navigations are filtered; other decisions, such as responses, get WebKit's default
  // handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && on_asset_origin(uri)) return FALSE;
  webkit_policy_decision_ignore(decision);
  // Only http or https addresses opened by a user gesture go to the browser. Script-driven
  // redirects and other schemes, such as file:, are dropped without a word.
  if (uri != nullptr && is_web_address(uri) && webkit_navigation_action_is_user_gesture(action)) {
    open_url_in_browser(uri);
  }
  // TRUE marks the decision as handled, so WebKit does not apply its default.
  return TRUE;
}

}  // namespace

Expected<std::unique_ptr<MainWindow>> MainWindow::create(GtkApp& app, WebKitWebContext* web_context,
                                                         const MainWindowSettings& settings) {
  // The MainWindow record is made first so its pointers can be filled in while the widgets are
  // built.
  std::unique_ptr<MainWindow> self(new MainWindow(app, settings.label));
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  self->window_ = GTK_WIDGET(window);

  gtk_window_set_title(window, settings.title.c_str());
  gtk_window_set_default_size(window, to_pixels(settings.width), to_pixels(settings.height));
  gtk_window_set_resizable(window, settings.resizable);
  gtk_window_set_decorated(window, settings.decorations);
  gtk_window_set_keep_above(window, settings.always_on_top);
  gtk_window_set_skip_taskbar_hint(window, settings.skip_taskbar);
  gtk_window_set_accept_focus(window, TRUE);
  gtk_window_set_focus_on_map(window, settings.focus);
  if (settings.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  // A position is applied only when both x and y are given.
  if (settings.x && settings.y) gtk_window_move(window, to_pixels(*settings.x), to_pixels(*settings.y));

  GdkGeometry geometry{};
  int hints = 0;
  if (settings.min_width || settings.min_height) {
    // A minimum given for only one side leaves the other at 0; for example, min_width 400 alone
    // gives a minimum of 400×0.
    geometry.min_width = to_pixels(settings.min_width.value_or(0));
    geometry.min_height = to_pixels(settings.min_height.value_or(0));
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (settings.max_width || settings.max_height) {
    // An unset maximum side gets G_MAXINT16 (32767), which in effect leaves that side unbounded.
    geometry.max_width = settings.max_width ? to_pixels(*settings.max_width) : G_MAXINT16;
    geometry.max_height = settings.max_height ? to_pixels(*settings.max_height) : G_MAXINT16;
    hints |= GDK_HINT_MAX_SIZE;
  }
  if (hints) gtk_window_set_geometry_hints(window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));

  GdkPixbuf* icon = icon_pixbuf(app.context().default_window_icon);
  gtk_window_set_icon(window, icon);
  g_object_unref(icon);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // All windows share the app's web context, but each view gets its own content manager, so
  // scripts and handlers are per window.
  self->web_view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                                 "user-content-manager", content, nullptr));
  install_command_bridge(app, content, self->web_view_, settings.label);
  // Draw reporting is attached only when the bench script was installed for this view.
  if (install_bench_hook(content)) report_draws_if_asked(self->web_view_);
  // The view holds the manager from here on; this drops the reference from
  // `webkit_user_content_manager_new`.
  g_object_unref(content);

  WebKitSettings* web_settings = webkit_web_view_get_settings(self->web_view_);
  webkit_settings_set_enable_javascript(web_settings, TRUE);
  webkit_settings_set_enable_developer_extras(web_settings, FALSE);
  webkit_settings_set_hardware_acceleration_policy(web_settings, acceleration_policy());

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(self->web_view_));
  // The destroy handler gets the raw MainWindow pointer, and `GtkApp::windows_` owns the object
  // itself.
  g_signal_connect(window, "destroy", G_CALLBACK(&MainWindow::on_destroy), self.get());

  g_signal_connect(self->web_view_, "load-changed", G_CALLBACK(on_load_changed), &app);
  g_signal_connect(self->web_view_, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);

  // The start page "index.html" is the origin's root, so the page's router
  // sees "/" and not the file name.
  std::string start = std::string(ASSET_ORIGIN) + "/" + (settings.url == "index.html" ? "" : settings.url);
  webkit_web_view_load_uri(self->web_view_, start.c_str());

  if (settings.maximized) gtk_window_maximize(window);
  if (settings.fullscreen) gtk_window_fullscreen(window);
  if (settings.visible) {
    gtk_widget_show_all(GTK_WIDGET(window));
  } else {
    // A hidden window still shows its view, so a later `show()` of the window displays the page
    // and not an empty frame.
    gtk_widget_show(GTK_WIDGET(self->web_view_));
  }
  return self;
}

MainWindow::~MainWindow() {
  if (window_) {
    // The destroy handler is disconnected first, so destroying the widget does not call back into
    // an object being deleted.
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
}

void MainWindow::on_destroy(GtkWidget*, void* data) {
  auto* self = static_cast<MainWindow*>(data);
  // The pointers are cleared before telling the app, so later method calls report a closed window
  // and the destructor does not destroy the widget again.
  self->window_ = nullptr;
  self->web_view_ = nullptr;
  self->app_.window_destroyed(self->label_);
}

void MainWindow::close_silently() {
  if (!window_) return;
  g_signal_handlers_disconnect_by_data(window_, this);
  // The pointer is cleared before the widget is destroyed, so a second call, or the destructor,
  // does nothing.
  GtkWidget* widget = std::exchange(window_, nullptr);
  web_view_ = nullptr;
  gtk_widget_destroy(widget);
}

Expected<bool> MainWindow::is_visible() const {
  if (!window_) return error_text("the window is closed");
  return static_cast<bool>(gtk_widget_get_visible(window_));
}

Status MainWindow::show() {
  if (!window_) return error_text("the window is closed");
  gtk_widget_show(window_);
  return ok();
}

Status MainWindow::hide() {
  if (!window_) return error_text("the window is closed");
  gtk_widget_hide(window_);
  return ok();
}

Status MainWindow::set_focus() {
  if (!window_) return error_text("the window is closed");
  // A hidden window is not raised, and this still counts as success.
  if (!gtk_widget_get_visible(window_)) return ok();
  GdkWindow* gdk_window = gtk_widget_get_window(window_);
  // A minimised window is left minimised rather than presented; this too returns success.
  if (gdk_window && (gdk_window_get_state(gdk_window) & GDK_WINDOW_STATE_ICONIFIED)) return ok();
  gtk_window_present_with_time(GTK_WINDOW(window_), GDK_CURRENT_TIME);
  return ok();
}

Status MainWindow::set_title(const std::string& title) {
  if (!window_) return error_text("the window is closed");
  gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
  return ok();
}

}  // namespace kav::wv::gtk

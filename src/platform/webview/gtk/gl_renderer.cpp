/*
 * Makes an OpenGL context on a hidden popup window to read the GL_RENDERER string, then tears
 * everything down and returns the name, or nothing when no context can be made or realised.
 */
#include "platform/webview/gtk/gl_renderer.hpp"

#include <epoxy/gl.h>
#include <gtk/gtk.h>

namespace kav::wv::gtk {

std::optional<std::string> gl_renderer_name() {
  GtkWidget* probe = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_widget_realize(probe);
  std::optional<std::string> name;
  GError* error = nullptr;
  GdkWindow* window = gtk_widget_get_window(probe);
  // If realising the popup gives no GDK window, no context is tried and the result stays empty.
  GdkGLContext* context = window ? gdk_window_create_gl_context(window, &error) : nullptr;
  if (context && gdk_gl_context_realize(context, &error)) {
    gdk_gl_context_make_current(context);
    if (const GLubyte* text = glGetString(GL_RENDERER)) name = reinterpret_cast<const char*>(text);
    // The context is made current only around the one query.
    gdk_gl_context_clear_current();
  }
  g_clear_error(&error);
  if (context) g_object_unref(context);
  gtk_widget_destroy(probe);
  return name;
}

}  // namespace kav::wv::gtk

// Which OpenGL renderer would draw on this display, to choose how the web
// view composites. Main thread only.
#pragma once

#include <optional>
#include <string>

namespace kav::wv::gtk {

// The renderer's name (GL_RENDERER); none when no OpenGL context can be made.
// Uses a window of its own that is never shown: a GL context made on the
// main window would switch that window's own painting to OpenGL.
std::optional<std::string> gl_renderer_name();

}  // namespace kav::wv::gtk

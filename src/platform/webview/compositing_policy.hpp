// Whether the web view composites its page in layers (hardware acceleration)
// or paints it straight into the window. Layers pay off with a graphics
// processor; on a software renderer (a machine or virtual machine without a
// usable one) the compositor redraws the whole window for every frame that
// anything moves, at a large share of a core, while plain painting redraws
// only what changed.
#pragma once

#include <optional>
#include <string_view>

namespace kav::wv {

enum class Compositing { layers, direct };

// The environment variable that overrides the choice: "always" (layers) or
// "never" (direct); anything else leaves it to the renderer.
inline constexpr const char* COMPOSITING_OVERRIDE_VARIABLE = "KAVELUND_HARDWARE_ACCELERATION";

// True when the OpenGL renderer's name is one of the known software
// rasterisers.
bool is_software_renderer(std::string_view renderer);

// The override wins when it says "always" or "never"; otherwise layers on a
// graphics processor and direct painting on a software renderer or when no
// OpenGL renderer could be found at all.
Compositing choose_compositing(std::optional<std::string_view> override_value,
                               std::optional<std::string_view> gl_renderer);

}  // namespace kav::wv

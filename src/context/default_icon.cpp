// The default window icon: a blue disc on a transparent ground, with a soft
// one-pixel edge so it does not look jagged at 16 x 16.
#include <algorithm>
#include <cmath>

#include "context/application_context.hpp"

namespace kav {

DefaultIcon generated_default_icon() {
  DefaultIcon icon;
  constexpr double centre = 7.5;
  constexpr double radius = 7.5;
  for (int y = 0; y < DefaultIcon::HEIGHT; ++y) {
    for (int x = 0; x < DefaultIcon::WIDTH; ++x) {
      double distance = std::hypot(x - centre, y - centre);
      double coverage = std::clamp(radius - distance + 0.5, 0.0, 1.0);
      auto* px = &icon.rgba[static_cast<std::size_t>((y * DefaultIcon::WIDTH + x) * 4)];
      px[0] = 0x25;
      px[1] = 0x63;
      px[2] = 0xEB;
      px[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0));
    }
  }
  return icon;
}

}  // namespace kav

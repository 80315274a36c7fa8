// The web view composites in layers only where a graphics processor draws
// them; the environment can force either way.
#include "platform/webview/compositing_policy.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace kav::wv {
namespace {

struct Case {
  std::optional<std::string_view> override_value;
  std::optional<std::string_view> renderer;
  Compositing expected;
};

TEST(CompositingPolicy, FollowsTheRendererUnlessOverridden) {
  const Case cases[] = {
      {std::nullopt, "llvmpipe (LLVM 15.0.6, 256 bits)", Compositing::direct},
      {std::nullopt, "softpipe", Compositing::direct},
      {std::nullopt, "Software Rasterizer", Compositing::direct},
      {std::nullopt, "Google SwiftShader", Compositing::direct},
      {std::nullopt, "D3D12 (Microsoft Basic Render Driver)", Compositing::direct},
      {std::nullopt, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Compositing::layers},
      {std::nullopt, "NVIDIA GeForce RTX 3060/PCIe/SSE2", Compositing::layers},
      {std::nullopt, "AMD Radeon Graphics (radeonsi, renoir, LLVM 15.0.6, DRM 3.49)", Compositing::layers},
      {std::nullopt, "virgl (Intel(R) UHD Graphics)", Compositing::layers},
      // No OpenGL at all: nothing would draw the layers either.
      {std::nullopt, std::nullopt, Compositing::direct},
      {std::nullopt, "", Compositing::direct},
      {"always", "llvmpipe (LLVM 15.0.6, 256 bits)", Compositing::layers},
      {"ALWAYS", std::nullopt, Compositing::layers},
      {"never", "NVIDIA GeForce RTX 3060/PCIe/SSE2", Compositing::direct},
      // Anything else leaves the choice to the renderer.
      {"", "NVIDIA GeForce RTX 3060/PCIe/SSE2", Compositing::layers},
      {"on", "llvmpipe (LLVM 15.0.6, 256 bits)", Compositing::direct},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_compositing(c.override_value, c.renderer), c.expected)
        << "override " << c.override_value.value_or("(unset)") << ", renderer " << c.renderer.value_or("(none)");
  }
}

}  // namespace
}  // namespace kav::wv

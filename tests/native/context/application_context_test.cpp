// The built-in configuration, package information and default icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "context/application_context.hpp"
#include "context/semantic_version.hpp"

namespace kav {
namespace {

// The policy is compared both verbatim and by byte length, so a single added or dropped character
// fails. The generated configuration must carry the same text.
TEST(ApplicationContext, PolicyTextIsExact) {
  const std::string expected =
      "default-src 'self'; script-src 'self' 'unsafe-inline'; style-src 'self' 'unsafe-inline'; "
      "connect-src 'self' http://localhost:* http://127.0.0.1:* ws://localhost:* ws://127.0.0.1:*; "
      "img-src 'self' data: blob:; media-src 'self' http://127.0.0.1:8000";
  EXPECT_EQ(CONTENT_SECURITY_POLICY, expected);
  EXPECT_EQ(CONTENT_SECURITY_POLICY.size(), 247u);
  EXPECT_EQ(generated_config().content_security_policy, expected);
}

TEST(ApplicationContext, ConfigurationValues) {
  ApplicationConfig config = generated_config();
  EXPECT_EQ(config.product_name, "ORVIK AI Rodozererazu");
  EXPECT_EQ(config.product_name.size(), 21u);
  EXPECT_EQ(config.version, "1.0.1");
  EXPECT_EQ(config.identifier, "com.kavelund.desktop");
  EXPECT_EQ(config.frontend_dist, "../dist");
  EXPECT_EQ(config.bundle_icons,
            (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                      "icons/icon.ico", "icons/icon.png"}));
  // nlohmann's dump() writes object keys in sorted order with no whitespace, so the JSON can be
  // compared as exact text.
  EXPECT_EQ(config.plugins.dump(), R"({"deep-link":{"desktop":{"schemes":["kavelund"]}}})");

  ASSERT_EQ(config.windows.size(), 1u);
  const MainWindowSettings& window = config.windows[0];
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.url, "index.html");
  EXPECT_EQ(window.title, "ORVIK AI Rodozererazu");
  EXPECT_EQ(window.width, 1280.0);
  EXPECT_EQ(window.height, 800.0);
  EXPECT_EQ(window.min_width, 900.0);
  EXPECT_EQ(window.min_height, 600.0);
  // The maximum size and the position must be absent, and centring off. The window then opens with
  // only the size and the minimum size set.
  EXPECT_FALSE(window.max_width);
  EXPECT_FALSE(window.max_height);
  EXPECT_FALSE(window.x);
  EXPECT_FALSE(window.y);
  EXPECT_FALSE(window.center);
  EXPECT_TRUE(window.resizable);
  EXPECT_TRUE(window.create);
  EXPECT_TRUE(window.visible);
  EXPECT_TRUE(window.decorations);
}

TEST(ApplicationContext, PackageInformation) {
  PackageInfo info = generated_package_info();
  EXPECT_EQ(info.name, "ORVIK AI Rodozererazu");
  EXPECT_EQ(info.version, (SemanticVersion{1, 0, 1, "", ""}));
  EXPECT_EQ(info.authors, "");
  EXPECT_EQ(info.crate_name, "quor-desktop");
  EXPECT_EQ(info.description,
            "Quor Desktop \xE2\x80\x94 Native AI assistant with energy monitoring, trace debugging, "
            "and learning visualization");
  // size() counts bytes of the UTF-8 text, not characters.
  EXPECT_EQ(info.description.size(), 104u);
}

TEST(ApplicationContext, DefaultIconIsABlueDiscOnTransparentGround) {
  DefaultIcon icon = generated_default_icon();
  // 1024 bytes are a 16 by 16 picture with four bytes per pixel.
  ASSERT_EQ(icon.rgba.size(), 1024u);
  // Pixel (x, y) starts at byte (y*16+x)*4. For example, (12, 7) starts at (7*16+12)*4 = 496. Its
  // bytes 0 to 3 are red, green, blue and alpha.
  auto pixel = [&](int x, int y) { return &icon.rgba[static_cast<std::size_t>((y * 16 + x) * 4)]; };
  // All four corners must be fully transparent.
  for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) EXPECT_EQ(pixel(x, y)[3], 0);
  // Points at the centre and out along the middle row and column must be opaque, with blue above
  // both red and green.
  for (auto [x, y] : {std::pair{7, 7}, {8, 8}, {3, 8}, {12, 7}}) {
    EXPECT_EQ(pixel(x, y)[3], 255);
    EXPECT_GT(pixel(x, y)[2], pixel(x, y)[0]);  // blue
    EXPECT_GT(pixel(x, y)[2], pixel(x, y)[1]);
  }
}

// The context must keep a view of the caller's asset storage: the data pointer equal to &asset
// rules out a copy. The permission set must resolve some commands without an app manifest.
TEST(ApplicationContext, BuildTakesTheTableAndThePermissionSet) {
  const WebAsset asset{"/index.html", {}};
  WebAssetTable table{std::span<const WebAsset>(&asset, 1), {}, {}, {}};
  ApplicationContext context = build_generated_context(table);
  EXPECT_EQ(context.assets.assets.data(), &asset);
  EXPECT_EQ(context.config.identifier, "com.kavelund.desktop");
  EXPECT_FALSE(context.permissions.resolved.allowed_commands.empty());
  EXPECT_FALSE(context.permissions.resolved.app_manifest_present);
}

// Each bundle icon is resolved against the source directory. It must open and begin with its
// format's signature: the ico check for ".ico" names, the png check for all others.
TEST(ApplicationContext, BundleIconsExistAsPictures) {
  for (const std::string& icon : generated_config().bundle_icons) {
    std::ifstream in(std::filesystem::path(KAV_SOURCE_DIR) / icon, std::ios::binary);
    ASSERT_TRUE(in) << icon;
    // head starts zeroed, so a file shorter than eight bytes compares against zeros and fails. It
    // never compares against leftover memory.
    char head[8] = {};
    in.read(head, sizeof head);
    bool png = std::string_view(head, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
    bool ico = std::string_view(head, 4) == std::string_view("\0\0\1\0", 4);
    EXPECT_TRUE(icon.ends_with(".ico") ? ico : png) << icon;
  }
}

// Refused texts include empty or missing parts, an extra part, a leading zero, an empty
// pre-release, build or identifier, a space, a sign, and a number too large to hold.
TEST(SemanticVersion, ParsesValidAndRefusesInvalidTexts) {
  auto v = parse_semantic_version("1.0.1");
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, (SemanticVersion{1, 0, 1, "", ""}));
  auto full = parse_semantic_version("10.20.30-rc.1+build.5");
  ASSERT_TRUE(full);
  EXPECT_EQ(*full, (SemanticVersion{10, 20, 30, "rc.1", "build.5"}));
  for (const char* bad : {"", "1", "1.0", "1.0.1.2", "01.0.1", "1.0.x", "1.0.1-", "1.0.1+", "1..1",
                          "1.0.1-a..b", " 1.0.1", "-1.0.1", "99999999999999999999.0.0"}) {
    auto parsed = parse_semantic_version(bad);
    EXPECT_FALSE(parsed) << bad;
    // The check is guarded because error() may only be read when parsing failed. A bad text that
    // parsed has already failed the line above.
    if (!parsed) EXPECT_NE(parsed.error().find("invalid semantic version"), std::string::npos);
  }
}

}  // namespace
}  // namespace kav

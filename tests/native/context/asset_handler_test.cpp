// The asset handler over a small fixture table: lookup keys, fall-backs,
// content types and the content-security policy.
#include <gtest/gtest.h>

#include <string>

#include "context/application_config.hpp"
#include "context/asset_handler.hpp"
#include "context/asset_path.hpp"
#include "fixture_table.hpp"

namespace kav {
namespace {

// The eight bytes are given with an explicit length, so the binary prefix is built exactly. The
// test then checks that the body comes back byte for byte.
const std::string PNG_BYTES = std::string("\x89PNG\r\n\x1a\n", 8) + "rest-of-png";
const std::string WOFF2_BYTES = "wOF2 font data";

// The table has ten assets and marks "/broken.js" as a stream that fails to decode. It also
// carries two script hashes that the handler must add to HTML policies.
test::FixtureTable make_table() {
  return test::FixtureTable(
      {
          {"/index.html", "<!doctype html><p>start</p>"},
          {"/about.html", "<p>about</p>"},
          {"/docs/index.html", "<p>docs</p>"},
          {"/assets/index-AbC.js", "console.log('entry')"},
          {"/assets/a b\xC3\xA9.js", "spaced"},
          {"/assets/font-1.woff2", WOFF2_BYTES},
          {"/logo.png", PNG_BYTES},
          {"/icon.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
          {"/broken.js", "this stream is cut in half on purpose, so it cannot decode"},
          {"/manifest.webmanifest", "{\"name\":\"x\"}"},
      },
      {"/broken.js"}, {"'sha256-AAA='", "'sha256-BBB='"});
}

// The response body is a byte container, so it is copied into a string to compare with the
// expected text.
std::string body_text(const AssetResponse& response) {
  return std::string(response.body.begin(), response.body.end());
}

// has_csp says whether the answer must carry a policy. In these cases only HTML answers do.
struct Case {
  const char* request;
  const char* expected_body;
  const char* expected_type;
  bool has_csp;
};

// Every request gets status 200. Known keys answer their asset, "/about" and "/docs" reach their
// ".html" and "/index.html" files, and escapes are decoded before lookup, so
// "/%61ssets/index-AbC.js" finds the script. Anything without a match, including "/Index.html",
// answers the start page.
TEST(AssetHandler, AnswersEveryRequestPathFromTheTable) {
  const Case cases[] = {
      {"", "<!doctype html><p>start</p>", "text/html", true},
      {"/", "<!doctype html><p>start</p>", "text/html", true},
      {"/index.html", "<!doctype html><p>start</p>", "text/html", true},
      {"/index.html/", "<!doctype html><p>start</p>", "text/html", true},
      {"/assets/index-AbC.js?v=1", "console.log('entry')", "text/javascript", false},
      {"/assets/index-AbC.js#x", "console.log('entry')", "text/javascript", false},
      {"/assets/index-AbC.js?v=1#x", "console.log('entry')", "text/javascript", false},
      {"/Index.html", "<!doctype html><p>start</p>", "text/html", true},
      {"/dashboard", "<!doctype html><p>start</p>", "text/html", true},
      {"/settings", "<!doctype html><p>start</p>", "text/html", true},
      {"/settings/deeper/route?tab=2", "<!doctype html><p>start</p>", "text/html", true},
      {"/about", "<p>about</p>", "text/html", true},
      {"/docs", "<p>docs</p>", "text/html", true},
      {"/docs/", "<p>docs</p>", "text/html", true},
      {"/%61ssets/index-AbC.js", "console.log('entry')", "text/javascript", false},
      {"/assets/a%20b%C3%A9.js", "spaced", "text/javascript", false},
      {"//assets//index-AbC.js", "console.log('entry')", "text/javascript", false},
      {"/assets/font-1.woff2", WOFF2_BYTES.c_str(), "font/woff2", false},
      {"/logo.png", PNG_BYTES.c_str(), "image/png", false},
      {"/icon.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>", "image/svg+xml", false},
      {"/manifest.webmanifest", "{\"name\":\"x\"}", "application/manifest+json", false},
      // A stream that fails to decode counts as not found: the start page.
      {"/broken.js", "<!doctype html><p>start</p>", "text/html", true},
      // Invalid UTF-8 after decoding is replaced, never passed on.
      {"/%FF%FE", "<!doctype html><p>start</p>", "text/html", true},
  };
  test::FixtureTable fixture = make_table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    AssetResponse response = serve_asset(fixture.table(), CONTENT_SECURITY_POLICY, c.request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(body_text(response), c.expected_body);
    EXPECT_EQ(response.content_type, c.expected_type);
    EXPECT_EQ(response.content_security_policy.has_value(), c.has_csp);
  }
}

// Both hashes are appended in table order after script-src's own sources. Every other directive
// keeps the base policy's text unchanged.
TEST(AssetHandler, HtmlPolicyCarriesEveryScriptHashInScriptSrcOnly) {
  test::FixtureTable fixture = make_table();
  AssetResponse response = serve_asset(fixture.table(), CONTENT_SECURITY_POLICY, "/dashboard");
  ASSERT_TRUE(response.content_security_policy);
  EXPECT_EQ(*response.content_security_policy,
            "default-src 'self'; script-src 'self' 'unsafe-inline' 'sha256-AAA=' 'sha256-BBB='; "
            "style-src 'self' 'unsafe-inline'; connect-src 'self' http://localhost:* "
            "http://127.0.0.1:* ws://localhost:* ws://127.0.0.1:*; img-src 'self' data: blob:; "
            "media-src 'self' http://127.0.0.1:8000");
}

// An unknown path falls back to "/index.html". When the table has none, the answer is 500, while a
// path that exists still answers 200.
TEST(AssetHandler, AnswersServerErrorOnlyWithoutAStartPage) {
  test::FixtureTable fixture(std::map<std::string, std::string>{{"/app.js", "x"}});
  EXPECT_EQ(serve_asset(fixture.table(), CONTENT_SECURITY_POLICY, "/app.js").status, 200);
  EXPECT_EQ(serve_asset(fixture.table(), CONTENT_SECURITY_POLICY, "/missing").status, 500);
}

// Without a script-src directive, "; script-src" and the hashes are appended. Directives match by
// their whole name, so script-src-elem is passed over, and the hash joins script-src even after
// 'none'.
TEST(AssetHandler, PolicyWithoutScriptSrcGainsOne) {
  EXPECT_EQ(csp_with_script_hashes("default-src 'self'", {"'sha256-A='"}),
            "default-src 'self'; script-src 'sha256-A='");
  EXPECT_EQ(csp_with_script_hashes("script-src-elem 'self'; script-src 'none'", {"'h'"}),
            "script-src-elem 'self'; script-src 'none' 'h'");
}

// Empty and "/" become "/index.html", and a trailing slash is dropped. Repeated slashes and "."
// segments are removed, and query and fragment are cut. Percent escapes are decoded, so "%2e%2e"
// becomes "..", while malformed escapes such as "%zz" or a final "%" stay as written.
TEST(AssetPath, KeysFollowTheNormalisationSteps) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/index.html/", "/index.html"},
      {"/a/b/", "/a/b"},
      {"/a//b/./c", "/a/b/c"},
      {"/a/../b", "/a/../b"},  // a table key, never a file path: ".." is just a name
      {"/x?y=/z#w", "/x"},
      {"/%2e%2e/x", "/../x"},
      {"/%zz", "/%zz"},
      {"/100%", "/100%"},
      {"/%C3%A9%FF", "/\xC3\xA9\xEF\xBF\xBD"},  // decoded bytes that are not UTF-8 become U+FFFD
  };
  for (const auto& [request, key] : cases) {
    EXPECT_EQ(asset_key_for_path(request), key) << request;
  }
}

}  // namespace
}  // namespace kav

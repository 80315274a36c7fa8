// The asset table compiled into the program, checked against the web build
// output it was made from.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "context/application_config.hpp"
#include "context/asset_handler.hpp"
#include "context/web_asset_table.hpp"

namespace kav {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exactly as on disk, so the byte-for-byte comparison below sees no
// newline translation.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Turns the 32-byte SHA-256 digest into base64 (44 characters, one '=' of padding) and wraps it as
// 'sha256-…' with single quotes, 53 characters in all; the 64-byte buffer holds those 44
// characters plus the terminating NUL that EVP_EncodeBlock writes.
std::string sha256_source(const std::vector<std::uint8_t>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  unsigned char base64[64];
  int length = EVP_EncodeBlock(base64, digest, static_cast<int>(size));
  return "'sha256-" + std::string(reinterpret_cast<char*>(base64), static_cast<std::size_t>(length)) + "'";
}

// Builds the expected key set from every regular file under the build folder, as "/" plus the path
// relative to that folder with forward slashes, and compares it with the table's keys.
TEST(EmbeddedAssets, HoldEveryFileOfTheWebBuildByteForByte) {
  const WebAssetTable& table = embedded_web_assets();
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(KAV_EMBEDDED_DIST_DIR)) {
    if (entry.is_regular_file()) {
      files.insert("/" + fs::relative(entry.path(), KAV_EMBEDDED_DIST_DIR).generic_string());
    }
  }
  std::set<std::string> keys;
  std::string previous;
  for (const WebAsset& asset : table.iterate()) {
    keys.insert(std::string(asset.key));
    // previous starts empty, so the first key must be non-empty; requiring strictly increasing
    // keys also rules out duplicate keys.
    EXPECT_LT(previous, asset.key) << "table order is path byte order";
    previous = std::string(asset.key);
  }
  EXPECT_EQ(keys, files);
  // key.substr(1) drops the leading "/", so the key joins the build folder as a relative path
  // instead of replacing it.
  for (const std::string& key : files) {
    auto decoded = table.get(key);
    ASSERT_TRUE(decoded) << key;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()),
              read_file(fs::path(KAV_EMBEDDED_DIST_DIR) / key.substr(1)))
        << key;
  }
  // The start page must be findable, because the route tests below serve it for unknown paths.
  EXPECT_TRUE(table.find("/index.html"));
}

// Recomputes the digest of each .js asset in table iteration order, so the recorded list must
// match in order, not only as a set.
TEST(EmbeddedAssets, ScriptHashesAreTheDigestsOfEveryScriptInPathOrder) {
  const WebAssetTable& table = embedded_web_assets();
  std::vector<std::string> expected;
  for (const WebAsset& asset : table.iterate()) {
    if (!asset.key.ends_with(".js")) continue;
    auto decoded = table.get(asset.key);
    ASSERT_TRUE(decoded) << asset.key;
    expected.push_back(sha256_source(*decoded));
  }
  std::vector<std::string> recorded(table.script_hashes.begin(), table.script_hashes.end());
  EXPECT_EQ(recorded, expected);
  for (const std::string& hash : recorded) EXPECT_EQ(hash.size(), 53u);
  // The start page's own list must be as long as the full list, i.e. it carries every script hash.
  EXPECT_EQ(table.script_hashes_for("/index.html").size(), recorded.size());
}

TEST(EmbeddedAssets, RoutesAnswerTheStartPageWithEveryScriptHash) {
  const WebAssetTable& table = embedded_web_assets();
  auto start_page = table.get("/index.html");
  ASSERT_TRUE(start_page);
  for (const char* route : {"/dashboard", "/settings", "/"}) {
    SCOPED_TRACE(route);
    AssetResponse response = serve_asset(table, CONTENT_SECURITY_POLICY, route);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, *start_page);
    ASSERT_TRUE(response.content_security_policy);
    const std::string& csp = *response.content_security_policy;
    auto script_src = csp.find("script-src 'self' 'unsafe-inline'");
    ASSERT_NE(script_src, std::string::npos);
    // Cuts the script-src directive up to the next ';'. If there is none, find returns npos, and
    // substr then takes the rest of the policy.
    std::string directive = csp.substr(script_src, csp.find(';', script_src) - script_src);
    for (std::string_view hash : table.script_hashes) {
      EXPECT_NE(directive.find(hash), std::string::npos) << hash;
    }
  }
}

TEST(EmbeddedAssets, ScriptsAndImagesAreAnsweredWithoutPolicy) {
  const WebAssetTable& table = embedded_web_assets();
  int checked = 0;
  for (const WebAsset& asset : table.iterate()) {
    if (asset.key.ends_with(".html")) continue;
    AssetResponse response = serve_asset(table, CONTENT_SECURITY_POLICY, asset.key);
    EXPECT_FALSE(response.content_security_policy) << asset.key;
    if (asset.key.ends_with(".js")) EXPECT_EQ(response.content_type, "text/javascript") << asset.key;
    if (asset.key.ends_with(".png")) EXPECT_EQ(response.content_type, "image/png") << asset.key;
    ++checked;
  }
  // Guards against passing vacuously on a table that holds only .html files.
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace kav

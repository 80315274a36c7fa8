// Answers the page's requests to its own origin from the asset table: the
// start-page fall-back for routes, content types, and the content-security
// policy (with the table's script hashes) on HTML pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/web_asset_table.hpp"

namespace kav {

struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::uint8_t> body;
  std::optional<std::string> content_security_policy;  // set on ".html" answers
};

// `request_path` is what follows the origin in the URL ("/dashboard?x=1").
// Answers 500 only when not even "/index.html" exists.
AssetResponse serve_asset(const WebAssetTable& table, std::string_view configured_csp,
                          std::string_view request_path);

// Steps 1-4: the lookup key of a request path ("" and "/" -> "/index.html").
std::string asset_key_for_path(std::string_view request_path);

// Content type from the bytes where recognisable, else from the extension.
std::string asset_content_type(std::string_view key, const std::vector<std::uint8_t>& body);

// The configured policy with `script_hashes` appended to script-src.
std::string csp_with_script_hashes(std::string_view configured_csp,
                                   const std::vector<std::string_view>& script_hashes);

}  // namespace kav

/*
 * Turns a request path into an answer from the asset table. The path is decoded into a lookup key,
 * the key is tried with route fall-backs, and the first hit supplies the body and content type.
 * HTML answers also get the configured content-security policy, with the table's script hashes for
 * that page merged into script-src. Only when every fall-back fails, the start page included, is
 * the answer a 500.
 */
#include "context/asset_handler.hpp"

#include <algorithm>

#include "context/asset_path.hpp"

namespace kav {
namespace {

constexpr std::string_view START_PAGE = "/index.html";

struct Found {
  std::string key;
  std::vector<std::uint8_t> body;
};

// Step 5: the key itself, then ".html", "/index.html", then the start page.
// A stream that fails to decode counts as not found.
std::optional<Found> lookup_with_fallbacks(const WebAssetTable& table, const std::string& key) {
  // For "/dashboard" the order is "/dashboard", "/dashboard.html", "/dashboard/index.html", then
  // "/index.html"; the candidate that matched is returned as the key, so content type and policy
  // follow the file actually served.
  const std::string candidates[] = {key, key + ".html", key + "/index.html", std::string(START_PAGE)};
  for (const std::string& candidate : candidates) {
    if (auto body = table.get(candidate)) return Found{candidate, std::move(*body)};
  }
  return std::nullopt;
}

}  // namespace

std::string asset_key_for_path(std::string_view request_path) {
  return asset_key_from_decoded(decode_request_path(request_path));
}

std::string csp_with_script_hashes(std::string_view configured_csp,
                                   const std::vector<std::string_view>& script_hashes) {
  std::string out;
  std::size_t start = 0;
  bool script_src_seen = false;
  auto append_directive = [&](std::string_view directive) {
    if (!out.empty()) out += "; ";
    out += directive;
  };
  // Splits on ';' and trims only spaces; empty pieces, such as the one after a trailing ';', are
  // dropped and the rest are rejoined with "; ". The <= test lets an empty policy go through the
  // loop once.
  while (start <= configured_csp.size()) {
    auto end = configured_csp.find(';', start);
    std::string_view directive =
        configured_csp.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    while (!directive.empty() && directive.front() == ' ') directive.remove_prefix(1);
    while (!directive.empty() && directive.back() == ' ') directive.remove_suffix(1);
    if (!directive.empty()) {
      std::string text(directive);
      // Matches "script-src" alone or followed by a space, so "script-src-elem" is left unchanged;
      // every matching directive gets all the hashes.
      if (directive == "script-src" || directive.starts_with("script-src ")) {
        script_src_seen = true;
        for (std::string_view hash : script_hashes) (text += ' ') += hash;
      }
      append_directive(text);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // With no script-src present, a new one holding only the hashes is appended; with no hashes at
  // all the policy is only normalised.
  if (!script_src_seen && !script_hashes.empty()) {
    std::string text = "script-src";
    for (std::string_view hash : script_hashes) (text += ' ') += hash;
    append_directive(text);
  }
  return out;
}

AssetResponse serve_asset(const WebAssetTable& table, std::string_view configured_csp,
                          std::string_view request_path) {
  AssetResponse response;
  auto found = lookup_with_fallbacks(table, asset_key_for_path(request_path));
  if (!found) {
    response.status = 500;
    response.content_type = "text/plain";
    std::string_view text = "asset not found";
    response.body.assign(text.begin(), text.end());
    return response;
  }
  response.status = 200;
  response.content_type = asset_content_type(found->key, found->body);
  // The start-page fall-back also ends in ".html", so unknown routes served as the start page get
  // the policy too.
  if (found->key.ends_with(".html")) {
    response.content_security_policy =
        csp_with_script_hashes(configured_csp, table.script_hashes_for(found->key));
  }
  response.body = std::move(found->body);
  return response;
}

}  // namespace kav

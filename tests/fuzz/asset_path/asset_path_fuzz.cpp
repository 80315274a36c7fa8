// Any byte string as a request path: the handler must answer without a crash
// (under AddressSanitizer), always from the table, and with a well-formed key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "context/application_config.hpp"
#include "context/asset_handler.hpp"
#include "context/asset_path.hpp"
#include "runtime/utf8.hpp"
#include "fixture_table.hpp"

namespace {

const kav::test::FixtureTable& fixture() {
  static const kav::test::FixtureTable table(
      {{"/index.html", "<p>start</p>"},
       {"/a.html", "<p>a</p>"},
       {"/dir/index.html", "<p>dir</p>"},
       {"/assets/x.js", "x()"},
       {"/assets/\xC3\xA9.css", "p{}"},
       {"/broken.js", "a stream that is cut short and cannot be decoded at all"}},
      {"/broken.js"}, {"'sha256-AAAA'"});
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view path(reinterpret_cast<const char*>(data), size);

  std::string key = kav::asset_key_for_path(path);
  if (key.empty() || key[0] != '/') __builtin_trap();
  if (!kav::is_valid_utf8(key)) __builtin_trap();  // invalid UTF-8 never survives
  if (key.size() > 1 && key.find("//") != std::string::npos) __builtin_trap();

  kav::AssetResponse response =
      kav::serve_asset(fixture().table(), kav::CONTENT_SECURITY_POLICY, path);
  // The start page exists, so every path is answered from the table.
  if (response.status != 200 || response.body.empty()) __builtin_trap();
  if (response.content_security_policy &&
      response.content_security_policy->find("'sha256-AAAA'") == std::string::npos) {
    __builtin_trap();
  }
  return 0;
}

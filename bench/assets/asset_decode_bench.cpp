// Brotli decode throughput over every embedded asset, and the time to serve
// the largest asset through the asset handler. Prints figures only.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "context/application_config.hpp"
#include "context/asset_handler.hpp"
#include "context/web_asset_table.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Sorts its own copy and returns the element at size/2, which is the upper of the two middle
// values for an even count; 50 timings give the 26th smallest.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const kav::WebAssetTable& table = kav::embedded_web_assets();
  std::size_t compressed = 0, decoded = 0;
  std::string largest;
  std::size_t largest_size = 0;
  // An untimed first pass checks that every asset decodes, sums the compressed and decoded sizes,
  // and keeps the key of the largest decoded asset; on a tie in size the earlier asset stays.
  for (const kav::WebAsset& asset : table.iterate()) {
    auto bytes = table.get(asset.key);
    if (!bytes) {
      std::fprintf(stderr, "asset %.*s does not decode\n", static_cast<int>(asset.key.size()), asset.key.data());
      return 1;
    }
    compressed += asset.data.size();
    decoded += bytes->size();
    if (bytes->size() > largest_size) {
      largest_size = bytes->size();
      largest = std::string(asset.key);
    }
  }

  // Whole passes over the table until at least a second has gone by.
  std::size_t passes = 0, bytes_out = 0;
  auto start = Clock::now();
  // Runs at least three full passes even when one second has already elapsed, so the rate never
  // rests on a single pass.
  while (Clock::now() - start < std::chrono::seconds(1) || passes < 3) {
    for (const kav::WebAsset& asset : table.iterate()) bytes_out += kav::brotli_decode(asset.data)->size();
    ++passes;
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<double> serve_ms;
  for (int i = 0; i < 50; ++i) {
    auto t0 = Clock::now();
    // Each of the 50 calls serves the largest asset by its key; a body whose size differs from the
    // decoded size ends the run with status 1.
    kav::AssetResponse response = kav::serve_asset(table, kav::CONTENT_SECURITY_POLICY, largest);
    serve_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (response.body.size() != largest_size) return 1;
  }

  std::printf("assets=%zu scripts=%zu compressed_bytes=%zu decoded_bytes=%zu\n", table.assets.size(),
              table.script_hashes.size(), compressed, decoded);
  // Megabytes of decoded output per second: total decoded bytes over all passes, divided by
  // elapsed seconds and by one million.
  std::printf("decode_mb_per_s=%.1f passes=%zu\n", bytes_out / seconds / 1e6, passes);
  std::printf("largest=%s largest_bytes=%zu serve_largest_ms=%.2f\n", largest.c_str(), largest_size,
              median(serve_ms));
  return 0;
}

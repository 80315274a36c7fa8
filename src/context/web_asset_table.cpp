#include "context/web_asset_table.hpp"

namespace kav {

const WebAsset* WebAssetTable::find(std::string_view key) const {
  if (slots.empty()) return nullptr;
  const std::size_t mask = slots.size() - 1;
  std::size_t index = static_cast<std::size_t>(asset_key_hash(key)) & mask;
  // The build step keeps the table at most half full, so an empty slot comes
  // soon; the bound only guards against a malformed table.
  for (std::size_t probes = 0; probes < slots.size(); ++probes, index = (index + 1) & mask) {
    std::uint32_t slot = slots[index];
    if (slot == 0) return nullptr;
    if (slot > assets.size()) return nullptr;
    const WebAsset& asset = assets[slot - 1];
    if (asset.key == key) return &asset;
  }
  return nullptr;
}

std::optional<std::vector<std::uint8_t>> WebAssetTable::get(std::string_view key) const {
  const WebAsset* asset = find(key);
  if (asset == nullptr) return std::nullopt;
  return brotli_decode(asset->data);
}

std::vector<std::string_view> WebAssetTable::script_hashes_for(std::string_view page) const {
  std::vector<std::string_view> hashes(script_hashes.begin(), script_hashes.end());
  for (const PageHashes& entry : page_hashes) {
    if (entry.page == page) hashes.insert(hashes.end(), entry.hashes.begin(), entry.hashes.end());
  }
  return hashes;
}

}  // namespace kav

#include "context/web_asset_table.hpp"

#include <brotli/decode.h>

namespace kav {

std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stream) {
  BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (decoder == nullptr) return std::nullopt;

  // First sized to the compressed length, then grown as the stream needs.
  std::vector<std::uint8_t> out(std::max<std::size_t>(stream.size(), 64));
  std::size_t available_in = stream.size();
  const std::uint8_t* next_in = stream.data();
  std::size_t written = 0;
  BrotliDecoderResult result;
  do {
    if (written == out.size()) out.resize(out.size() * 2);
    std::size_t available_out = out.size() - written;
    std::uint8_t* next_out = out.data() + written;
    result = BrotliDecoderDecompressStream(decoder, &available_in, &next_in, &available_out,
                                           &next_out, nullptr);
    written = out.size() - available_out;
  } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  BrotliDecoderDestroyInstance(decoder);

  // Truncated input, corrupt data, or bytes after the end of the stream.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
  out.resize(written);
  return out;
}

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

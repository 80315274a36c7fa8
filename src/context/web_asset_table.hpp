// The web interface's build output, carried in the program as one constant
// table of Brotli streams. Immutable and read from any thread without locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kav {

struct WebAsset {
  std::string_view key;                  // "/index.html", "/assets/index-….js"
  std::span<const std::uint8_t> data;    // one Brotli stream (still compressed)
};

struct PageHashes {
  std::string_view page;                   // "/index.html"
  std::span<const std::string_view> hashes;  // further CSP sources for that page
};

// Open-addressing slot table made at build time: each slot holds an index
// into `assets` plus one, or 0 for an empty slot; size is a power of two.
struct WebAssetTable {
  std::span<const WebAsset> assets;               // in path byte order
  std::span<const std::uint32_t> slots;
  std::span<const std::string_view> script_hashes;  // "'sha256-…'", by path order
  std::span<const PageHashes> page_hashes;

  // Decoded bytes of `key`; nothing for an unknown key or a stream that fails
  // to decode. Every call decodes anew.
  std::optional<std::vector<std::uint8_t>> get(std::string_view key) const;

  // Every entry in table order, still compressed.
  std::span<const WebAsset> iterate() const { return assets; }

  // The table's script hashes followed by the page's own list, if any.
  std::vector<std::string_view> script_hashes_for(std::string_view page) const;

  // The stored entry for `key` (one probe), or null.
  const WebAsset* find(std::string_view key) const;
};

// 64-bit FNV-1a; the build step and the lookup must agree on it.
constexpr std::uint64_t asset_key_hash(std::string_view key) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// The slot table for keys in table order (the build step's layout): a power
// of two at least twice the key count, linear probing.
inline std::vector<std::uint32_t> make_asset_slots(std::span<const std::string_view> keys) {
  if (keys.empty()) return {};
  std::size_t size = 1;
  while (size < keys.size() * 2) size <<= 1;
  std::vector<std::uint32_t> slots(size, 0);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::size_t index = static_cast<std::size_t>(asset_key_hash(keys[i])) & (size - 1);
    while (slots[index] != 0) index = (index + 1) & (size - 1);
    slots[index] = static_cast<std::uint32_t>(i + 1);
  }
  return slots;
}

// Decodes one whole Brotli stream; nothing when it is corrupt or truncated.
std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stream);

// The table compiled from web/dist (generated source).
const WebAssetTable& embedded_web_assets();

}  // namespace kav

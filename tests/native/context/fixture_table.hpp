// A small asset table built in the test from plain files, compressed the way
// the build step compresses them, with room to corrupt a stream on purpose.
#pragma once

#include <brotli/encode.h>

#include <map>
#include <string>
#include <vector>

#include "context/web_asset_table.hpp"

namespace kav::test {

class FixtureTable {
 public:
  // `files`: key -> decoded content; `corrupt`: keys whose stream is broken.
  FixtureTable(std::map<std::string, std::string> files, std::vector<std::string> corrupt = {},
               std::vector<std::string> script_hashes = {}) {
    for (auto& [key, content] : files) {
      keys_.push_back(key);
      std::vector<std::uint8_t> stream(BrotliEncoderMaxCompressedSize(content.size()) + 16);
      std::size_t size = stream.size();
      BrotliEncoderCompress(9, 22, BROTLI_MODE_GENERIC, content.size(),
                            reinterpret_cast<const std::uint8_t*>(content.data()), &size, stream.data());
      stream.resize(size);
      for (const std::string& broken : corrupt) {
        if (broken == key) stream.resize(stream.size() / 2);  // truncated stream
      }
      streams_.push_back(std::move(stream));
    }
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      assets_.push_back(WebAsset{keys_[i], streams_[i]});
      key_views_.push_back(keys_[i]);
    }
    slots_ = make_asset_slots(key_views_);
    hash_texts_ = std::move(script_hashes);
    for (const std::string& hash : hash_texts_) hash_views_.push_back(hash);
    pages_.push_back(PageHashes{"/index.html", {}});
  }
  FixtureTable(const FixtureTable&) = delete;

  WebAssetTable table() const { return WebAssetTable{assets_, slots_, hash_views_, pages_}; }

 private:
  std::vector<std::string> keys_;
  std::vector<std::vector<std::uint8_t>> streams_;
  std::vector<WebAsset> assets_;
  std::vector<std::string_view> key_views_;
  std::vector<std::uint32_t> slots_;
  std::vector<std::string> hash_texts_;
  std::vector<std::string_view> hash_views_;
  std::vector<PageHashes> pages_;
};

}  // namespace kav::test

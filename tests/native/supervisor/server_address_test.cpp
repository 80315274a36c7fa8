// The one table of the server's own address forms, shared with the page's tests.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "supervisor/server_address.hpp"

namespace kav {
namespace {

TEST(ServerAddress, TheProgramCountsTheSameAddressesAsThePage) {
  std::ifstream file(KAV_FIXTURES_DIR "/server-address-forms.json");
  ASSERT_TRUE(file) << "no fixture";
  const auto forms = nlohmann::json::parse(file);
  std::size_t cases = 0;
  for (const auto& group : forms.at("groups")) {
    const auto port = group.at("serverPort").get<std::uint16_t>();
    for (const auto& address : group.at("addresses")) {
      const auto url = address.at("url").get<std::string>();
      SCOPED_TRACE(url + " with the server on port " + std::to_string(port));
      EXPECT_EQ(is_own_server_address(url, port), address.at("own").get<bool>());
      ++cases;
    }
  }
  EXPECT_GT(cases, 30u);
}

}  // namespace
}  // namespace kav

/*
 * Checks boot_status_json for each boot state and its escaping of the message. A third test checks
 * how serialize_boot_state writes a state byte outside the enum.
 */
#include <gtest/gtest.h>

#include "supervisor/backend_manager.hpp"

namespace kav {
namespace {

TEST(BootStatusJson, WritesTheThreeCompactTexts) {
  struct Case {
    BackendBootStatus status;
    const char* json;
  };
  const Case cases[] = {
      {{BootState::Starting, std::nullopt}, R"({"state":"starting","message":null})"},
      {{BootState::Ready, std::nullopt}, R"({"state":"ready","message":null})"},
      {{BootState::Failed, "Cannot connect to backend"},
       R"({"state":"failed","message":"Cannot connect to backend"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(boot_status_json(c.status), c.json);
}

TEST(BootStatusJson, EscapesQuotesBackslashesAndControlCharacters) {
  const BackendBootStatus status{BootState::Failed, std::string("a\"b\\c\nd\x01 \xC3\xA9")};
  EXPECT_EQ(boot_status_json(status),
            "{\"state\":\"failed\",\"message\":\"a\\\"b\\\\c\\nd\\u0001 \xC3\xA9\"}");
}

TEST(BootStatusJson, AnUnknownStateByteIsWrittenFailed) {
  std::string out = "{\"x\":1";
  // The state member is appended after a comma to the existing text, and the object is not closed;
  // 7 is no named state and is written as failed.
  serialize_boot_state(out, static_cast<BootState>(7), false);
  EXPECT_EQ(out, R"({"x":1,"state":"failed")");
}

}  // namespace
}  // namespace kav

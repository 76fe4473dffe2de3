/*
 * Checks that AsDescription ends a text at its first NUL and keeps at most 40 characters of it.
 */
#include "describe/description.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane::testing {
namespace {

using namespace std::string_literals;

TEST(AsDescriptionTest, UpToANulAndAtMostFortyCharacters) {
  // The s suffix keeps what follows a NUL: "AB\0CD"s has five characters, while a plain literal
  // would arrive as "AB".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"short", "short"},
      {std::string(40, 'x'), std::string(40, 'x')},
      {std::string(41, 'x'), std::string(40, 'x')},
      {std::string(50, 'y'), std::string(40, 'y')},
      {"short\0"s, "short"},
      {"AB\0CD"s, "AB"},  // nothing after a NUL is shown or stored
      {std::string(45, 'z') + '\0', std::string(40, 'z')},
  };
  for (const auto& [text, description] : cases) EXPECT_EQ(AsDescription(text), description) << text;
}

}  // namespace
}  // namespace vorlane::testing

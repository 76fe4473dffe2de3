#include "describe/control_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

TEST(ControlBytesTest, BelowBlankAndDeleteAreControlBytes) {
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(IsControlByte(static_cast<char>(byte)), byte < 0x20 || byte == 0x7F) << byte;
  }
}

TEST(ControlBytesTest, EachBecomesABlankInItsPlace) {
  EXPECT_EQ(WithControlBytesBlanked(std::string("\r\nA\0B\x1B[2J\x7F\x80\xFF", 12)), "  A B [2J \x80\xFF");
  EXPECT_EQ(WithControlBytesBlanked("README.TXT"), "README.TXT");
  EXPECT_EQ(WithControlBytesBlanked(""), "");
}

}  // namespace
}  // namespace vorlane

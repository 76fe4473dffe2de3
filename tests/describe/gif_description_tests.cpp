#include "describe/gif_description.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "describe_test.h"

namespace vorlane::testing {
namespace {

using namespace std::string_literals;

const std::string kNotValid = "Not a Valid .GIF File!";

class GifDescriptionTest : public DescribeTest {
 protected:
  // The picture's description, or what came before it for a file that
  // could not be read.
  std::string Describe(std::string_view path, std::string handed_in = std::string(kDefault)) {
    return GifDescription(run(), path).value_or(std::move(handed_in));
  }
  std::string Header(std::string_view version, uint16_t width, uint16_t height, uint8_t flags) {
    std::string bytes = "GIF" + std::string(version);
    for (uint16_t v : {width, height}) {
      bytes.push_back(static_cast<char>(v & 0xFF));
      bytes.push_back(static_cast<char>(v >> 8));
    }
    bytes.push_back(static_cast<char>(flags));
    return bytes + std::string(20, '\0');
  }
};

TEST_F(GifDescriptionTest, HeaderFieldsInTheText) {
  const struct {
    std::string bytes;
    std::string description;
  } cases[] = {
      {Header("89a", 640, 480, 0xF7), "CompuServe GIF89a,  640*480*256"s},
      {Header("87a", 1, 1, 0x00), "CompuServe GIF87a,  1*1*2"s},
      {Header("87a", 1, 1, 0x80), "CompuServe GIF87a,  1*1*2"s},                   // only bits 0 to 2 count
      {Header("89a", 40000, 65535, 0x03), "CompuServe GIF89a,  40000*65535*16"s},  // unsigned
      {"GIFTS for everybody", "CompuServe GIFTS ,  28518*8306*64"s},               // a note that starts with GIF
      {"GIF89a\x01\x02\x03\x04\x05", "CompuServe GIF89a,  513*1027*64"s},          // exactly 11 bytes
      {"gif89a" + std::string(20, '\0'), kNotValid},                               // case-sensitive
      {"GI", kNotValid},
      {"", kNotValid},
      {"GIF89a\x80\x02\xE0\x01", kNotValid},  // ends inside the screen descriptor
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(Put("P.GIF", c.bytes)), c.description) << c.bytes;
  }
  EXPECT_EQ(Describe("F:\\pic87a.gif"), "CompuServe GIF87a,  640*480*2"s);  // ImageMagick
  EXPECT_EQ(Describe("F:\\pic89a.gif"), "CompuServe GIF89a,  100*50*64"s);
  EXPECT_EQ(Describe("F:\\pic89a.gif").size(), 29u);
}

// The version bytes are the file's: a control byte among them is a blank.
TEST_F(GifDescriptionTest, ControlBytesOfTheVersionAreBlanks) {
  EXPECT_EQ(Describe(Put("RESET.GIF", Header("\x1B"
                                             "c\r",
                                             640, 480, 0xF7))),
            "CompuServe GIF c ,  640*480*256"s);
  EXPECT_EQ(Describe(Put("NUL.GIF", Header(std::string("\0\n\x7F", 3), 1, 1, 0))), "CompuServe GIF   ,  1*1*2"s);
  EXPECT_EQ(Describe(Put("HIGH.GIF", Header("\x80\xFE\xFF", 1, 1, 0))), "CompuServe GIF\x80\xFE\xFF,  1*1*2"s);
}

TEST_F(GifDescriptionTest, TheHeaderBytesAloneGiveTheFilesText) {
  for (const std::string& bytes :
       {Header("89a", 640, 480, 0xF7), std::string("GIF89a\x01\x02\x03\x04\x05"), std::string("GIF89a\x80\x02\xE0\x01"),
        std::string("GI"), std::string(), std::string("gif89a") + std::string(20, '\0')}) {
    const auto* start = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(GifHeaderDescription(std::span(start, bytes.size())), Describe(Put("P.GIF", bytes))) << bytes;
  }
}

TEST_F(GifDescriptionTest, UnreadableFilesKeepTheDescriptionHandedIn) {
  EXPECT_EQ(Describe("C:\\MISSING.GIF", "kept"s), "kept"s);
  temp_.MakeDir("c/FOLDER.GIF");
  EXPECT_EQ(Describe("C:\\FOLDER.GIF", "kept"s), "kept"s);
  EXPECT_EQ(GifDescription(run(), "C:\\MISSING.GIF"), std::nullopt);
  const std::string path = Put("P.GIF", Header("89a", 2, 2, 0));
  dos().faults().Arm(DosOperation::Read, 2, DosError::DeviceReadFault);
  EXPECT_EQ(Describe(path, "kept"s), "kept"s);
  dos().faults().Disarm();
  // Read-only files are read (they are opened for reading only).
  ASSERT_EQ(chmod(temp_.Path("c/P.GIF").c_str(), 0444), 0);
  EXPECT_EQ(Describe(path), "CompuServe GIF89a,  2*2*2"s);
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

}  // namespace
}  // namespace vorlane::testing

#pragma once
// Archives built byte by byte from the published layouts, for the layouts no
// packer on this system writes any more (classic ARJ headers, ZOO) and for
// damaged and hostile variants. Members are stored, not compressed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::testing {

struct Member {
  std::string name;
  std::string data;
  bool deleted = false;  // ZOO only
};

inline void PutByte(std::string& out, uint32_t value) { out.push_back(static_cast<char>(value & 0xFF)); }
inline void PutWord(std::string& out, uint32_t value) {
  PutByte(out, value);
  PutByte(out, value >> 8);
}
inline void PutDoubleWord(std::string& out, uint32_t value) {
  PutWord(out, value);
  PutWord(out, value >> 16);
}
inline void SetWord(std::string& out, size_t at, uint32_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
inline void SetDoubleWord(std::string& out, size_t at, uint32_t value) {
  SetWord(out, at, value);
  SetWord(out, at + 2, value >> 16);
}
inline void PutField(std::string& out, std::string_view text, size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, '\0');
  out += field;
}

inline uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}
inline uint16_t Crc16(std::string_view bytes) {  // the ARC / LZH / ZOO CRC
  uint16_t crc = 0;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = static_cast<uint16_t>((crc >> 1) ^ (0xA001u & (0u - (crc & 1u))));
  }
  return crc;
}

constexpr uint32_t kDosDateTime = (44u << 25) | (1u << 21) | (2u << 16) | (3u << 11) | (4u << 5);  // 2024-01-02 03:04

// ZIP: local headers (sizes in them), central directory, end record.
inline std::string BuildZip(const std::vector<Member>& members) {
  std::string out;
  std::string central;
  for (const Member& m : members) {
    const uint32_t offset = static_cast<uint32_t>(out.size());
    out += "PK\x03\x04";
    PutWord(out, 10);  // version needed
    PutWord(out, 0);   // flags
    PutWord(out, 0);   // stored
    PutDoubleWord(out, kDosDateTime);
    PutDoubleWord(out, Crc32(m.data));
    PutDoubleWord(out, static_cast<uint32_t>(m.data.size()));
    PutDoubleWord(out, static_cast<uint32_t>(m.data.size()));
    PutWord(out, static_cast<uint32_t>(m.name.size()));
    PutWord(out, 0);
    out += m.name + m.data;
    central += "PK\x01\x02";
    PutWord(central, 10);
    PutWord(central, 10);
    PutWord(central, 0);
    PutWord(central, 0);
    PutDoubleWord(central, kDosDateTime);
    PutDoubleWord(central, Crc32(m.data));
    PutDoubleWord(central, static_cast<uint32_t>(m.data.size()));
    PutDoubleWord(central, static_cast<uint32_t>(m.data.size()));
    PutWord(central, static_cast<uint32_t>(m.name.size()));
    PutWord(central, 0);
    PutWord(central, 0);
    PutWord(central, 0);
    PutWord(central, 0);
    PutDoubleWord(central, 0);
    PutDoubleWord(central, offset);
    central += m.name;
  }
  const uint32_t central_offset = static_cast<uint32_t>(out.size());
  out += central;
  out += "PK\x05\x06";
  PutWord(out, 0);
  PutWord(out, 0);
  PutWord(out, static_cast<uint32_t>(members.size()));
  PutWord(out, static_cast<uint32_t>(members.size()));
  PutDoubleWord(out, static_cast<uint32_t>(central.size()));
  PutDoubleWord(out, central_offset);
  PutWord(out, 0);
  return out;
}

// LZH with headers of level 0 or 1, method -lh0-, ended by a 0 byte.
inline std::string BuildLzh(const std::vector<Member>& members, int level = 0) {
  std::string out;
  for (const Member& m : members) {
    std::string h;
    h += "-lh0-";
    PutDoubleWord(h, static_cast<uint32_t>(m.data.size()));
    PutDoubleWord(h, static_cast<uint32_t>(m.data.size()));
    PutDoubleWord(h, kDosDateTime);
    PutByte(h, level == 1 ? 0x20 : 0);
    PutByte(h, static_cast<uint32_t>(level));
    PutByte(h, static_cast<uint32_t>(m.name.size()));
    h += m.name;
    PutWord(h, Crc16(m.data));
    if (level == 1) {
      PutByte(h, 'M');  // the system that made it
      PutWord(h, 0);    // no extended header
    }
    uint8_t sum = 0;
    for (unsigned char c : h) sum = static_cast<uint8_t>(sum + c);
    PutByte(out, static_cast<uint32_t>(h.size()));
    PutByte(out, sum);
    out += h + m.data;
  }
  PutByte(out, 0);
  return out;
}

// ARC: 29-byte headers (method 2, stored), ended by 1A 00.
inline std::string BuildArc(const std::vector<Member>& members) {
  std::string out;
  for (const Member& m : members) {
    PutByte(out, 0x1A);
    PutByte(out, 2);
    PutField(out, m.name, 13);
    PutDoubleWord(out, static_cast<uint32_t>(m.data.size()));
    PutWord(out, kDosDateTime >> 16);  // date, then time
    PutWord(out, kDosDateTime & 0xFFFF);
    PutWord(out, Crc16(m.data));
    PutDoubleWord(out, static_cast<uint32_t>(m.data.size()));
    out += m.data;
  }
  out += std::string("\x1A\x00", 2);
  return out;
}

// ZOO: the 34-byte archive header, one directory entry (of type 1, 51 bytes)
// in front of each member's data, and the empty entry that ends the chain.
inline std::string BuildZoo(const std::vector<Member>& members) {
  constexpr std::string_view kTag = "\xDC\xA7\xC4\xFD";
  constexpr size_t kArchiveHeader = 34;
  constexpr size_t kEntry = 51;
  std::string out;
  PutField(out, "ZOO 2.10 Archive.\x1A", 20);
  out += kTag;
  PutDoubleWord(out, kArchiveHeader);
  PutDoubleWord(out, static_cast<uint32_t>(0u - kArchiveHeader));
  PutByte(out, 2);
  PutByte(out, 0);
  for (const Member& m : members) {
    const uint32_t here = static_cast<uint32_t>(out.size());
    const uint32_t data = here + kEntry;
    const uint32_t next = data + static_cast<uint32_t>(m.data.size());
    out += kTag;
    PutByte(out, 1);  // type
    PutByte(out, 0);  // stored
    PutDoubleWord(out, next);
    PutDoubleWord(out, data);
    PutWord(out, kDosDateTime >> 16);
    PutWord(out, kDosDateTime & 0xFFFF);
    PutWord(out, Crc16(m.data));
    PutDoubleWord(out, static_cast<uint32_t>(m.data.size()));
    PutDoubleWord(out, static_cast<uint32_t>(m.data.size()));
    PutByte(out, 1);  // version that made it
    PutByte(out, 0);  // needed to extract
    PutByte(out, m.deleted ? 1 : 0);
    PutByte(out, 0);        // file structure
    PutDoubleWord(out, 0);  // no comment
    PutWord(out, 0);
    PutField(out, m.name, 13);
    out += m.data;
  }
  out += kTag;
  out += std::string(kEntry - kTag.size(), '\0');  // next 0: the end
  return out;
}

// ARJ in the classic layout: 30-byte first headers, the name at offset 34,
// header CRCs as arj checks them, ended by 60 EA 00 00.
inline std::string ArjHeader(uint8_t file_type, std::string_view name, uint32_t size, uint32_t crc) {
  std::string basic;
  PutByte(basic, 30);  // first header size
  PutByte(basic, 6);   // version that made it
  PutByte(basic, 1);   // needed to extract
  PutByte(basic, 0);   // MS-DOS
  PutByte(basic, 0);   // flags
  PutByte(basic, 0);   // stored
  PutByte(basic, file_type);
  PutByte(basic, 0);
  PutDoubleWord(basic, kDosDateTime);
  PutDoubleWord(basic, size);
  PutDoubleWord(basic, size);
  PutDoubleWord(basic, crc);
  PutWord(basic, 0);     // file spec position
  PutWord(basic, 0x20);  // access mode
  PutWord(basic, 0);     // host data
  basic += std::string(name) + '\0';
  basic += '\0';  // no comment
  std::string out = "\x60\xEA";
  PutWord(out, static_cast<uint32_t>(basic.size()));
  out += basic;
  PutDoubleWord(out, Crc32(basic));
  PutWord(out, 0);  // no extended header
  return out;
}

inline std::string BuildClassicArj(const std::vector<Member>& members) {
  std::string out = ArjHeader(2, "CLASSIC.ARJ", 0, 0);  // the main header
  for (const Member& m : members)
    out += ArjHeader(0, m.name, static_cast<uint32_t>(m.data.size()), Crc32(m.data)) + m.data;
  out += std::string("\x60\xEA\x00\x00", 4);
  return out;
}

// An "MZ" program of the given size (zero bytes after the two letters).
inline std::string MzStub(size_t size) {
  std::string out(size, '\0');
  out[0] = 'M';
  out[1] = 'Z';
  return out;
}

}  // namespace vorlane::testing

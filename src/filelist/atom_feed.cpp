/*
 * Writes the new files of the list as an Atom document while the list is being made. The list's
 * producer drives an AtomFeed through the ListConsumer calls: Start writes the head, Directory
 * remembers where the following files lie, File writes an entry for a new file, and Finish closes
 * the document. NameBasedUrn and FeedTime supply the ids and times, which depend on their input
 * alone, so an unchanged label gives the same entry id in the next run.
 */
#include "filelist/atom_feed.h"

#include <array>

#include "filelist/extra_text.h"
#include "filelist/html_list.h"
#include "filelist/new_label.h"
#include "filelist/list_sink.h"

namespace vorlane {

// The same text gives the same id, and any change in how callers build the text changes the ids,
// which makes feed readers show old entries as new.
std::string NameBasedUrn(std::string_view text) {
  // FNV-1a of 128 bits: a name-based hash, not a secret.
  unsigned __int128 hash = (static_cast<unsigned __int128>(0x6C62272E07BB0142ULL) << 64) | 0x62B821756295C58DULL;
  // This is 2^88 + 0x13B. The products wrap modulo 2^128, as the hash requires.
  const unsigned __int128 prime = (static_cast<unsigned __int128>(0x0000000001000000ULL) << 64) | 0x000000000000013BULL;
  for (const char c : text) {
    // The cast keeps bytes above 127 from being sign-extended, which would flip the upper bits of
    // the hash as well.
    hash ^= static_cast<uint8_t>(c);
    hash *= prime;
  }
  std::array<uint8_t, 16> bytes;
  // Filled from the end, so the highest byte of the hash comes first in the text whatever the
  // machine's byte order.
  for (int i = 15; i >= 0; --i) {
    bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(hash);
    hash >>= 8;
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x80);  // version 8
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // the variant of RFC 9562
  static constexpr char kHex[] = "0123456789abcdef";
  std::string urn = "urn:uuid:";
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens before these bytes give the groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) urn += '-';
    urn += kHex[bytes[i] >> 4];
    urn += kHex[bytes[i] & 0x0F];
  }
  return urn;
}

std::string FeedTime(uint32_t clock_seconds) {
  // Days since 1970 to a civil date (the proleptic Gregorian calendar).
  const int64_t days = clock_seconds / 86400;
  const uint32_t rest = clock_seconds % 86400;
  // Days are counted from 1 March of year 0, so a leap day falls at the end of a counted year. For
  // 1997-07-15 days is 10057 and z is 729525, which gives era 4 and doe 145137.
  const int64_t z = days + 719468;
  const int64_t era = z / 146097;
  const int64_t doe = z - era * 146097;
  // The divisions take out the leap days before dividing by 365: (145137 - 99 + 3 - 0) / 365 is
  // 397, and doy then becomes 136.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, and five of them in a row from March have 153 days. Day 136
  // gives mp 4, so July, and day 136 - 122 + 1 = 15.
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the counted year, so they belong to the next civil one. In the
  // example 397 + 4 * 400 is 1997.
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  DosDateTime date;
  date.year = static_cast<uint16_t>(year);
  date.month = static_cast<uint8_t>(month);
  date.day = static_cast<uint8_t>(day);
  date.hour = static_cast<uint8_t>(rest / 3600);
  date.minute = static_cast<uint8_t>(rest / 60 % 60);
  date.second = static_cast<uint8_t>(rest % 60);
  return IsoDateTime(date) + "-00:00";
}

namespace {

// Converted to UTF-8 first and escaped afterwards, so the escaping works on the text as it will
// stand in the feed.
std::string Text(std::string_view cp437) { return HtmlEscaped(ListTextAsUtf8(cp437)); }

// The calls must come in list order, since File relies on the call sign from Start and on the
// folder and number from the latest Directory.
class AtomFeed final : public ListConsumer {
 public:
  AtomFeed(ListSink& sink, std::string page) : out_(sink), page_(std::move(page)) {}

  void Start(const ListHeader& header) override {
    call_ = header.bbs;
    out_.Write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\">\n<id>" +
               NameBasedUrn("vorlane feed " + call_) + "</id>\n<title>New files on " + Text(header.bbs) +
               "</title>\n<updated>" + IsoFromListTexts(header.date_text, header.time_text) +
               "-00:00</updated>\n<author><name>" + Text(header.sysop) + "</name></author>\n" +
               "<generator>Vorlane</generator>\n");
  }

  void Directory(const ListedDirectory& directory) override {
    // Directories without new files count too, so the number in "#dir-3" stands for the third
    // directory of the list and not the third with an entry.
    ++directories_;
    dos_dir_ = directory.dos_path;
    fbb_dir_ = directory.fbb_path;
    if (!fbb_dir_.empty() && fbb_dir_.back() != '\\') fbb_dir_ += '\\';
    if (!dos_dir_.empty() && dos_dir_.back() != '\\') dos_dir_ += '\\';
  }

  void File(const ListedFile& file) override {
    if (!file.is_new) return;
    // The id is made from the raw DOS texts, before conversion and escaping, with line feeds
    // keeping the parts apart.
    std::string entry =
        "<entry>\n<id>" +
        NameBasedUrn(call_ + "\n" + dos_dir_ + std::string(file.name) + "\n" + std::to_string(file.created)) +
        "</id>\n<title>" + Text(file.name) + "</title>\n<updated>" + FeedTime(file.created) + "</updated>\n";
    if (!page_.empty()) {
      entry += "<link rel=\"alternate\" type=\"text/html\" href=\"" + HtmlEscaped(page_) + "#dir-" +
               std::to_string(directories_) + "\"/>\n";
    }
    entry += "<category term=\"" + Text(fbb_dir_) + "\"/>\n<summary>" + Text(file.description) +
             "</summary>\n<content type=\"text\">" + Text(fbb_dir_) + Text(file.name) + ", ";
    AppendGroupedNumber(entry, file.size);
    // The first ten characters of the ISO form are the date, such as "1997-07-15".
    entry +=
        " bytes, " + IsoDateTime(file.date).substr(0, 10) + ": " + Text(file.description) + "</content>\n</entry>\n";
    out_.Write(entry);
  }

  void DirectoryEnd(const DirectorySum&) override {}
  void ListEnd(const ListTotals&) override {}
  void Finish(const std::vector<std::string>&) override {
    out_.Write("</feed>\n");
    out_.Close();
  }
  // The methods above do not check their writes; a failed one is learned here.
  DosError Failure() const override { return out_.failure(); }

 private:
  ExtraText out_;
  std::string page_;
  std::string call_;
  std::string dos_dir_, fbb_dir_;
  uint32_t directories_ = 0;
};

}  // namespace

std::unique_ptr<ListConsumer> MakeAtomFeed(ListSink& sink, std::string page) {
  return std::make_unique<AtomFeed>(sink, std::move(page));
}

}  // namespace vorlane

#pragma once
// The values of the settings after the four values of VORLANE.CFG, as a run
// holds them. A leaf: the run state includes it, and the settings table
// (config/settings_table.cpp) names each field with its row. Each field
// starts at the classic behaviour, which is its row's default (a test holds
// the two the same).

#include <cstdint>
#include <string>

namespace vorlane {

struct Settings {
  bool Syslog = false;         // the run's summary line goes to the system log too
  bool ArchiveText = false;    // an archive's FILE_ID.DIZ or DESC.SDI text describes it
  bool MoreArchives = false;   // RAR, 7Z, TAR and compressed TAR files are described by their members
  bool SevenPlus = false;      // 7plus parts, correction files and error reports by their first line
  bool ImproveLabels = false;  // labels this program made are replaced by a better description
  // More lists beside the main one; an empty path writes none.
  std::string NewFilesList;  // the files whose label is at most NewFilesDays old
  int32_t NewFilesDays = 7;
  std::string Utf8List;          // the main list in UTF-8 with LF line ends
  std::string HtmlList;          // one web page
  std::string JsonList;          // one JSON document (its schema: docs/file-list.schema.json)
  bool AsciiFrames = false;      // frames and shades of +, -, |, = and # in every list
  bool SysopReport = false;      // a message to the sysop through FBB's import file after each run
  std::string MailIn;            // that import file on a DOS FBB (MAIL.IN); empty: none named
  std::string NewFilesBulletin;  // TO@ROUTE of a bulletin of the new files; empty: none posted
  std::string NewFilesFeed;      // an Atom feed of the new files

  bool operator==(const Settings&) const = default;
};

}  // namespace vorlane

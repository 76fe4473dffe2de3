#pragma once
// The feed of the new files (NewFilesFeed): an Atom 1.0 document (RFC 4287)
// of the files whose label is at most NewFilesDays days old, one entry a
// file in the list's order. An entry's title is the file's name, its
// summary the description, its content the file's FBB path, size, date and
// description; its updated the label's making. Its id is a UUID of
// version 8 (RFC 9562) made from the BBS's call, the file's DOS path and its
// label's minute, so it stays the same from run to run while the label
// stands. With HtmlList set, each entry links to its directory's section of
// the web page (a link relative to the feed, the page beside it). DOS keeps
// local times without a zone: they are given with the offset "-00:00",
// RFC 3339's "local offset unknown". Texts are escaped as the web page's
// (HtmlEscaped), whose references XML knows too.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "filelist/listed_entries.h"

namespace vorlane {

class ListSink;

// "urn:uuid:xxxxxxxx-xxxx-8xxx-xxxx-xxxxxxxxxxxx" of these texts.
std::string NameBasedUrn(std::string_view text);
// A label's minute (ClockSeconds) as "1997-07-15T12:00:00-00:00".
std::string FeedTime(uint32_t clock_seconds);

// page: the web page's name beside the feed, empty for none.
std::unique_ptr<ListConsumer> MakeAtomFeed(ListSink& sink, std::string page);

}  // namespace vorlane

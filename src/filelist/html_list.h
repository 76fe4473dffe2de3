#pragma once
// The list as one web page: HTML5 in UTF-8, its style inline, no script and
// nothing fetched, so it reads the same from a file, a phone or a text
// browser. Each directory is a section with an anchor and a table of its
// files (sizes right-aligned), then the totals and the footer. Every text
// from a name, a label, a description or the footer is escaped.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "filelist/listed_entries.h"

namespace vorlane {

class ListSink;

std::unique_ptr<ListConsumer> MakeHtmlList(ListSink& sink);

// The page's first parts, as its Start writes them: the head, and the index
// of the directories the header names (nothing without any).
std::string HtmlHead(const ListHeader& header);
std::string HtmlIndex(std::span<const ListedDirectory> directories);

// UTF-8 text with &, <, >, " and ' as character references.
std::string HtmlEscaped(std::string_view utf8);

}  // namespace vorlane

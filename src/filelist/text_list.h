#pragma once
// The file list as text: header, a framed block a directory with a line a
// file and its totals, the list's totals, trailer and footer. The main list
// is one (CP437, CR LF, checked); the UTF-8 twin (Utf8List) is another, the
// very same lines in UTF-8 with LF.

#include <memory>

#include "filelist/list_output.h"
#include "filelist/listed_entries.h"

namespace vorlane {

class ListSink;

std::unique_ptr<ListConsumer> MakeTextList(ListSink& sink, LineEncoding encoding, ListChecks checks);

}  // namespace vorlane

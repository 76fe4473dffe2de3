#pragma once
// The list as one JSON document (UTF-8), for tools: per directory its DOS
// path, FBB path, label, free space and files (name, size, date in ISO 8601,
// description and where the description came from), then the totals. Its
// shape is docs/file-list.schema.json.

#include <memory>
#include <string>
#include <string_view>

#include "filelist/listed_entries.h"

namespace vorlane {

class ListSink;

std::unique_ptr<ListConsumer> MakeJsonList(ListSink& sink);

// A JSON string literal of UTF-8 text, quotes included.
std::string JsonString(std::string_view utf8);

}  // namespace vorlane

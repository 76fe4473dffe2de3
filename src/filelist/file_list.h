#pragma once
// The listing pass: creates the file list, walks the directory table, looks up
// each file's label, describes the files without one (and may make them new
// labels), and finishes the list with totals, footer and its own size.

namespace vorlane {

struct Run;

void WriteFileList(Run& run);

}  // namespace vorlane

#include "filelist/list_sink.h"

#include "platform/dos/dos_files.h"

namespace vorlane {

DosError FileSink::Write(std::string_view bytes) { return file_.Write(bytes); }

DosError FileSink::Close() { return file_.Close(); }

}  // namespace vorlane

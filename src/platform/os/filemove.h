#pragma once
// Moving a file never loses it: either the target holds the whole file and the source is gone, or the
// source is untouched. An existing target is replaced.

#include <string>

#include "platform/result.h"

namespace kalvera::os {

// Renames; across file systems falls back to moveFileByCopy.
Status moveFile(const std::string& source, const std::string& target);

// The move across file systems: copies into a temporary file in the target's folder, flushes it to
// disk and checks its size, renames it into place, and only then deletes the source. On any failure
// the temporary file is removed and the source stays.
Status moveFileByCopy(const std::string& source, const std::string& target);

}  // namespace kalvera::os

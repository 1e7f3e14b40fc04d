#pragma once
// Copying and moving a file never loses it: the target is replaced only by a complete copy, and a moved
// source is deleted only after the target holds the whole file. An existing target is replaced.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/result.h"

namespace kalvera::os {

// Copies in blocks of blockSize bytes into a temporary file in the target's folder, flushes it to disk,
// checks its size and renames it into place. beforeBlock, when given, hears before each block how many bytes
// are still to copy. On any failure the temporary file is removed and an existing target stays as it was.
Status copyFile(const std::string& source, const std::string& target, std::size_t blockSize = 1 << 16,
                const std::function<void(std::uint64_t rest)>& beforeBlock = {});

// Renames; across file systems falls back to moveFileByCopy.
Status moveFile(const std::string& source, const std::string& target);

// The move across file systems: copyFile, and only then the source deleted. On any failure the source
// stays.
Status moveFileByCopy(const std::string& source, const std::string& target);

}  // namespace kalvera::os

#pragma once
// The file level of OpenDocument packages: writing a package from its parts, reading and replacing one
// part, and copying a template to a new document without ever replacing a file that exists.

#include <string>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace kalvera::docs {

inline constexpr const char* kTextMimeType = "application/vnd.oasis.opendocument.text";

// Writes a text document package: the mimetype first and uncompressed, the manifest, then the parts
// (name, content) as given. An existing file is replaced.
Status writeTextPackage(const std::string& path,
                        const std::vector<std::pair<std::string, std::string>>& parts);

// The content of one part of the package; err::FileNotFound when the file or the part is missing,
// err::InvalidValue when the file is no zip package.
Result<std::string> readPart(const std::string& path, const std::string& part);

// Replaces (or adds) parts of an existing package; the file is written anew and replaced in one step.
Status replaceParts(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts);

// Copies the file to a new one that this call creates: when `to` exists already (another workstation
// took the same name a moment ago), nothing is written and the result is err::FileExists.
Status copyExclusive(const std::string& from, const std::string& to);

}  // namespace kalvera::docs

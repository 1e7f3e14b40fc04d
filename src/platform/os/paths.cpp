/*
 * Builds a path from a folder and a single name. joinPath runs checkName before it puts anything
 * together, so a refused name yields its error and no path.
 */
#include "platform/os/paths.h"

namespace kalvera::os {

Status checkName(std::string_view name) {
    auto bad = [&](const char* why) {
        return Status::fail(err::InvalidValue, "name \"" + std::string(name.substr(0, 64)) + "\" " + why);
    };
    if (name.empty()) return Status::fail(err::InvalidValue, "empty name");
    if (name.size() > kMaxNameBytes) return bad("is too long");
    if (name == ".") return bad("names the folder itself");
    // Refused anywhere in the name, so "a..b" fails too.
    if (name.find("..") != std::string_view::npos) return bad("holds \"..\"");
    if (name.front() == '-') return bad("begins with \"-\"");
    // Unsigned, so the bytes of UTF-8 letters (0x80 and up) are not negative and pass the test
    // against 0x20.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return bad("holds a path separator");
        if (c == 0) return bad("holds a NUL character");
        if (c < 0x20 || c == 0x7f) return bad("holds a control character");
    }
    return Status::ok();
}

Result<std::string> joinPath(std::string_view folder, std::string_view name) {
    if (Status s = checkName(name); !s) return s;
    // "dir//" with "a" gives "dir/a", "/" gives "/a", and an empty folder gives the relative "a".
    std::string path(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (!path.empty() && path != "/") path += '/';
    path += name;
    return path;
}

}  // namespace kalvera::os

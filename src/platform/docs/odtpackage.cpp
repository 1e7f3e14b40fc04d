/*
 * Reads and writes the parts of a zip package through libzip. Writing goes through putPart(),
 * which only registers a part with the open archive; the data are written when closeArchive()
 * closes it. Until then the strings must live, and any failure discards the archive with all its
 * pending changes. Copying a template works on plain files instead and needs no archive.
 */
#include "platform/docs/odtpackage.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

namespace kalvera::docs {

namespace {

// A failed zip_open() leaves only a code and no archive to ask. The text belongs to the error
// object, so it is copied before zip_error_fini() frees it.
std::string zipError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

// OdtDocument::open() tells a missing file from a damaged one by these numbers.
Status openFailed(const std::string& path, int code) {
    const int number = code == ZIP_ER_NOENT                              ? err::FileNotFound
                       : (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS) ? err::InvalidValue
                                                                         : err::Io;
    return Status::fail(number, path + ": " + zipError(code));
}

// Adds or replaces the part; the content must stay alive until the archive is closed.
Status putPart(zip_t* za, const std::string& name, const std::string& content, bool stored) {
    zip_source_t* src = zip_source_buffer(za, content.data(), content.size(), 0);
    if (!src) return Status::fail(err::Io, zip_strerror(za));
    const zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive owns the source only once zip_file_add() has succeeded; after a failure it
        // must be freed here.
        zip_source_free(src);
        return Status::fail(err::Io, name + ": " + zip_strerror(za));
    }
    if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 0) < 0)
        return Status::fail(err::Io, name + ": " + zip_strerror(za));
    return Status::ok();
}

Status closeArchive(zip_t* za, const std::string& path) {
    // A failed zip_close() leaves the archive open, so it has to be discarded, but only after its
    // error text has been read.
    if (zip_close(za) < 0) {
        Status s = Status::fail(err::Io, path + ": " + zip_strerror(za));
        zip_discard(za);
        return s;
    }
    return Status::ok();
}

// Only the head of the manifest, with the entry "/" for the package itself. writeTextPackage()
// adds one entry for each part and the closing tag.
const char* kManifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.3\">\n"
    " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n";

}  // namespace

Status writeTextPackage(const std::string& path,
                        const std::vector<std::pair<std::string, std::string>>& parts) {
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) return openFailed(path, code);
    std::string manifest = kManifest;
    for (const auto& [name, content] : parts)
        manifest +=
            " <manifest:file-entry manifest:full-path=\"" + name + "\" manifest:media-type=\"text/xml\"/>\n";
    manifest += "</manifest:manifest>\n";
    // Held in a variable because libzip reads the buffer only when the archive is closed.
    const std::string mime = kTextMimeType;
    // Parts are stored in the order they are added, and the mimetype has to come first so that the
    // file type can be read at a fixed place.
    Status s = putPart(za, "mimetype", mime, true);
    if (s) s = putPart(za, "META-INF/manifest.xml", manifest, false);
    for (const auto& [name, content] : parts)
        if (s) s = putPart(za, name, content, false);
    if (!s) {
        zip_discard(za);
        return s;
    }
    return closeArchive(za, path);
}

Result<std::string> readPart(const std::string& path, const std::string& part) {
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!za) return openFailed(path, code);
    // Discarding is enough for an archive that was opened for reading only.
    std::unique_ptr<zip_t, decltype(&zip_discard)> guard(za, zip_discard);
    zip_stat_t st;
    zip_stat_init(&st);
    // The buffer is sized from this value, so an entry without a known size counts as missing.
    if (zip_stat(za, part.c_str(), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
        return Result<std::string>::fail(err::FileNotFound, path + ": no part " + part);
    zip_file_t* f = zip_fopen(za, part.c_str(), 0);
    if (!f) return Result<std::string>::fail(err::Io, path + ": " + zip_strerror(za));
    std::string content(static_cast<std::size_t>(st.size), '\0');
    const zip_int64_t n = zip_fread(f, content.data(), content.size());
    zip_fclose(f);
    // A short read is an error as well; an empty part passes with 0 equal to 0.
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size)
        return Result<std::string>::fail(err::Io, path + ": reading " + part + " failed");
    return content;
}

Status replaceParts(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts) {
    int code = 0;
    zip_t* za = zip_open(path.c_str(), 0, &code);
    if (!za) return openFailed(path, code);
    for (const auto& [name, content] : parts) {
        if (Status s = putPart(za, name, content, false); !s) {
            // Parts already registered are dropped too, so the file on disk stays as it was.
            zip_discard(za);
            return s;
        }
    }
    return closeArchive(za, path);
}

Status copyExclusive(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return Status::fail(err::FileNotFound, from + ": " + std::strerror(errno));
    // O_EXCL checks and creates in one step, so of two callers with the same name only one gets
    // the file. The source is opened first, so a missing template leaves no empty target behind.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved at once, because building the message may change errno.
        const int e = errno;
        return Status::fail(e == EEXIST ? err::FileExists : err::Io, to + ": " + std::strerror(e));
    }
    char buffer[65536];
    bool ok = true;
    while (ok && in) {
        in.read(buffer, sizeof buffer);
        // The last block is usually shorter and sets the stream's fail state, but gcount() still
        // gives its bytes, and they are written before the loop ends.
        std::streamsize n = in.gcount();
        const char* p = buffer;
        while (ok && n > 0) {
            // write() may take only a part: of 65536 bytes with 40000 written, the next round
            // starts 40000 further on with 25536 left.
            const ssize_t w = ::write(fd, p, static_cast<std::size_t>(n));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            if (ok) {
                p += w;
                n -= w;
            }
        }
    }
    // eof() tells a complete read from a read error, and fsync() brings out write errors that
    // would otherwise show up later.
    ok = ok && in.eof() && ::fsync(fd) == 0;
    // close() stands on the left so that it runs even after a failure.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        // The file is ours: it was created by this call.
        ::unlink(to.c_str());
        return Status::fail(err::Io, "copying " + from + " to " + to + " failed");
    }
    return Status::ok();
}

}  // namespace kalvera::docs

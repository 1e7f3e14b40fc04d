/*
 * Moves files within and across file systems and checks that content and mode arrive, and that a
 * failed move leaves the source whole. The parameterized tests run once with moveFile and once
 * with moveFileByCopy, so both must keep the same promises. Each test works in its own temporary
 * folder, whose destructor also undoes the write protection that some tests set. Counting folder
 * entries shows whether a temporary file was left behind.
 */
#include "platform/os/filemove.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace kalvera;
using namespace kalvera::os;

namespace {

// Declared ahead because the destructor of TempDir calls it.
bool setImmutable(const fs::path& folder, bool on);

struct TempDir {
    fs::path path;
    explicit TempDir(const char* base = "/tmp") {
        std::string tmpl = std::string(base) + "/kalvera-move-XXXXXX";
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // As root a test may have set the immutable flag on a subfolder, and remove_all would fail
        // on it. Only direct subfolders are looked at.
        if (geteuid() == 0) {
            for (const auto& e : fs::directory_iterator(path, ec)) {
                if (e.is_directory()) setImmutable(e.path(), false);
            }
        }
        // The error code overloads keep this destructor from throwing, which would end the
        // program.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
};

// Makes a folder unwritable: by its mode, or for root, who writes anywhere, by the immutable flag.
bool setImmutable(const fs::path& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    // The present flags are read first so that only the immutable bit changes. A file system
    // without such flags makes this fail, and the caller can skip its test.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

bool makeUnwritable(const fs::path& folder) {
    if (geteuid() != 0) {
        // Read and execute stay, since the test still has to list the folder.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        return true;
    }
    return setImmutable(folder, true);
}

void write(const fs::path& p, const std::string& content) { std::ofstream(p, std::ios::binary) << content; }

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts files and folders directly inside, not those deeper down.
std::size_t entries(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// 200004 bytes with a distinct end, so that a copy cut short does not compare equal.
const std::string kContent = std::string(200000, 'x') + "Ende";

using Mover = Status (*)(const std::string&, const std::string&);

}  // namespace

class MoveTest : public ::testing::TestWithParam<Mover> {};

TEST_P(MoveTest, MovesAndReplacesTarget) {
    TempDir dir;
    const fs::path src = dir.path / "r1_2024.doc";
    const fs::path dst = dir.path / "ziel" / "r1_2024.doc";
    fs::create_directory(dir.path / "ziel");
    write(src, kContent);
    // Mode 0640 on the source; the target must take it over along with the content, instead of
    // keeping the mode of the file it replaces.
    fs::permissions(src, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    write(dst, "alt");

    ASSERT_TRUE(GetParam()(src.string(), dst.string()).isOk());
    EXPECT_FALSE(fs::exists(src));
    EXPECT_EQ(read(dst), kContent);
    EXPECT_EQ(fs::status(dst).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(dir.path / "ziel"), 1u);  // no temporary file left
}

TEST_P(MoveTest, FailureKeepsTheSource) {
    TempDir dir;
    const fs::path src = dir.path / "quelle.doc";
    write(src, kContent);
    write(dir.path / "eine_datei", "");
    struct Case {
        const char* what;
        fs::path target;
    } cases[] = {
        {"target folder missing", dir.path / "fehlt" / "ziel.doc"},
        {"target folder is a file", dir.path / "eine_datei" / "ziel.doc"},
    };
    for (const auto& c : cases) {
        Status s = GetParam()(src.string(), c.target.string());
        EXPECT_FALSE(s.isOk()) << c.what;
        EXPECT_EQ(read(src), kContent) << c.what;
    }
    // Just the source and "eine_datei": a failed move creates neither the missing folder nor a
    // partial file.
    EXPECT_EQ(entries(dir.path), 2u);
}

TEST_P(MoveTest, UnwritableTargetFolderKeepsTheSource) {
    TempDir dir;
    const fs::path src = dir.path / "quelle.doc";
    write(src, kContent);
    fs::create_directory(dir.path / "gesperrt");
    // Has to come after the folder is made, and skips where the protection cannot be set, as for
    // root on a file system without the flag.
    if (!makeUnwritable(dir.path / "gesperrt")) GTEST_SKIP() << "cannot make a folder unwritable here";
    Status s = GetParam()(src.string(), (dir.path / "gesperrt" / "ziel.doc").string());
    EXPECT_EQ(s.number, err::FileAccessDenied);
    EXPECT_EQ(read(src), kContent);
    EXPECT_EQ(entries(dir.path / "gesperrt"), 0u);
}

TEST_P(MoveTest, MissingSource) {
    TempDir dir;
    Status s = GetParam()((dir.path / "fehlt").string(), (dir.path / "ziel").string());
    EXPECT_EQ(s.number, err::FileNotFound);
    // A missing source must not leave an empty target.
    EXPECT_FALSE(fs::exists(dir.path / "ziel"));
}

// The lambda gives the two runs readable names, Rename and Copy, in the test output.
INSTANTIATE_TEST_SUITE_P(RenameAndCopy, MoveTest, ::testing::Values(&moveFile, &moveFileByCopy),
                         [](const auto& info) { return info.param == &moveFile ? "Rename" : "Copy"; });

TEST(MoveFile, AcrossFileSystems) {
    struct stat a {
    }, b{};
    // Different device numbers mean different file systems. There rename fails with EXDEV, so
    // moveFile has to bring the content over another way; on one file system the test would prove
    // nothing.
    if (stat("/tmp", &a) != 0 || stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev) {
        GTEST_SKIP() << "no second file system at hand";
    }
    TempDir from("/tmp");
    TempDir to("/dev/shm");
    const fs::path src = from.path / "a.doc";
    write(src, kContent);
    ASSERT_TRUE(moveFile(src.string(), (to.path / "b.doc").string()).isOk());
    EXPECT_FALSE(fs::exists(src));
    EXPECT_EQ(read(to.path / "b.doc"), kContent);
    EXPECT_EQ(entries(to.path), 1u);
}

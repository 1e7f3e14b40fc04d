/*
 * Checks the clean-up of per-process work folders whose names are a prefix followed by a pid. The
 * name parser is tested first, since its answer of 0 marks a folder as not belonging to any
 * process. The second test then builds folders on disk beside a hand-written process table and
 * checks which ones the clean-up removes.
 */
#include "platform/os/workfolders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace kalvera::os;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "kalvera_workfolders_XXXXXX").string();
        // mkdtemp fills in the name in place, hence data() on a non-const string.
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
    // The nested file makes the folder non-empty, so removing it has to be recursive.
    fs::path folder(const std::string& name, bool withFile = true) const {
        fs::create_directories(path / name / "sub");
        if (withFile) std::ofstream(path / name / "sub" / "rechfiles.dbf") << "x";
        return path / name;
    }
};

}  // namespace

TEST(WorkFolders, FolderNamesStandForProcessIds) {
    EXPECT_EQ(workFolderPid("programm_4711", "programm_"), 4711);
    EXPECT_EQ(workFolderPid("4711", ""), 4711);
    for (const char* other : {"programm_", "programm_47a", "programm_-3", "programm_0", "programm_047",
                              "andere_4711", "programm_99999999999", "4711x"})
        EXPECT_EQ(workFolderPid(other, other[0] >= '0' && other[0] <= '9' ? "" : "programm_"), 0) << other;
}

TEST(WorkFolders, FoldersOfEndedProgramsGoThoseOfRunningOnesStay) {
    TempDir d;
    const fs::path mine = d.folder("programm_100");
    const fs::path other = d.folder("programm_200");    // another instance, still running
    const fs::path crashed = d.folder("programm_300");  // its program is gone
    const fs::path reused = d.folder("programm_400");   // the pid belongs to another program now
    const fs::path foreign = d.folder("briefe", false);
    std::ofstream(d.path / "programm_500") << "a file, not a folder";
    // Pid 300 is missing and 400 runs under another name, so exactly these two folders count as
    // abandoned.
    const std::vector<ProcessEntry> table{
        {100, 1, "kalvera", {}}, {200, 1, "kalvera", {}}, {400, 1, "bash", {}}};

    auto removed = removeAbandonedWorkFolders(d.path, "programm_", table, "kalvera");
    ASSERT_TRUE(removed) << removed.status().message;
    EXPECT_EQ(*removed, 2);
    EXPECT_TRUE(fs::exists(mine / "sub" / "rechfiles.dbf"));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_FALSE(fs::exists(crashed));
    EXPECT_FALSE(fs::exists(reused));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(d.path / "programm_500"));

    // At its end the program removes its own folder, with everything in it.
    EXPECT_TRUE(removeWorkFolder(mine));
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_TRUE(removeWorkFolder(mine));  // gone already
    // A base folder that does not exist is a success with nothing removed.
    auto none = removeAbandonedWorkFolders(d.path / "fehlt", "programm_", table, "kalvera");
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, 0);
}

/*
 * Checks how a process listing is read and queried. One test lists the live system and looks for
 * the test program and a child it spawned; another parses a made-up folder laid out like /proc,
 * with cases a live system will not show on demand. The remaining tests feed hand-written entries
 * to the lookups by name and by tree, so their results do not depend on what happens to be
 * running. In each case a listing comes first, and the queries then work on that snapshot.
 */
#include "platform/os/processtable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/os/processes.h"

namespace fs = std::filesystem;
using namespace kalvera::os;

namespace {

// The pointer points into the given table, so it is valid only until that table is reassigned or
// destroyed. The spawn test therefore searches again after its polling loop has replaced the
// table.
const ProcessEntry* find(const std::vector<ProcessEntry>& table, int pid) {
    for (const auto& e : table) {
        if (e.pid == pid) return &e;
    }
    return nullptr;
}

// A /proc-like folder for the parsing cases the live table cannot be made to show.
struct FakeProc {
    fs::path root;
    FakeProc() {
        char tmpl[] = "/tmp/kalvera-proc-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, which is why the template is a
        // writable array and not a string constant.
        root = mkdtemp(tmpl);
    }
    ~FakeProc() { fs::remove_all(root); }
    void add(int pid, const std::string& stat, const std::string& cmdline, const std::string& exe) {
        const fs::path d = root / std::to_string(pid);
        fs::create_directories(d);
        std::ofstream(d / "stat") << stat;
        std::ofstream(d / "cmdline", std::ios::binary) << cmdline;
        // The link target need not exist. An empty exe leaves the link out, which forces the
        // parser to fall back on the command line or the short name.
        if (!exe.empty()) fs::create_symlink(exe, d / "exe");
    }
};

}  // namespace

TEST(ProcessTable, FindsOwnProcessAndASpawnedChild) {
    Processes p;
    auto child = p.start("sleep", {"30", "1"});
    ASSERT_TRUE(child.isOk());

    // Right after the spawn the child may not have reached its exec yet and still shows our image.
    auto table = ProcProcessTable().list();
    // Waits at most 200 times 10 ms, about two seconds, and stops early when a listing fails.
    for (int i = 0; i < 200 && table.isOk(); ++i) {
        const ProcessEntry* c = find(*table, *child);
        if (c && c->name == "sleep") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        table = ProcProcessTable().list();
    }
    ASSERT_TRUE(table.isOk()) << table.status().message;

    const ProcessEntry* self = find(*table, ownPid());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->name, fs::read_symlink("/proc/self/exe").filename().string());
    EXPECT_EQ(self->parentPid, getppid());

    const ProcessEntry* c = find(*table, *child);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "sleep");
    EXPECT_EQ(c->parentPid, ownPid());
    EXPECT_EQ(c->commandLine, (std::vector<std::string>{"sleep", "30", "1"}));

    EXPECT_GE(countInstances(*table, "sleep"), 1);
    EXPECT_TRUE(std::is_sorted(table->begin(), table->end(),
                               [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; }));
    // Without this the sleeping child would outlive the test.
    EXPECT_TRUE(p.end(*child, Authority::Program, 1000).isOk());
}

TEST(ProcessTable, ParsesNamesFromExeCommandLineOrShortName) {
    FakeProc proc;
    // The explicit length keeps the NUL separators: 14 characters of path, a NUL, three of option
    // and a NUL make 19. The expected name has no " (deleted)" suffix.
    proc.add(300, "300 (kalvera) S 1 300", std::string("/opt/k/kalvera\0--x\0", 19),
             "/opt/k/kalvera (deleted)");
    // The short name itself holds brackets, so the fields start after the last closing one: state
    // S, then parent 7.
    proc.add(20, "20 (a) b) (c) S 7 20", std::string("/usr/bin/tool\0", 14), "");
    proc.add(2, "2 (kthreadd) S 0 0", "", "");
    proc.add(41, "garbage", "", "");  // unreadable entries are left out
    // A folder whose name is not a number must not become an entry.
    fs::create_directories(proc.root / "self");

    auto table = ProcProcessTable(proc.root.string()).list();
    ASSERT_TRUE(table.isOk());
    ASSERT_EQ(table->size(), 3u);
    struct Expect {
        int pid;
        int parent;
        std::string name;
        std::vector<std::string> cmd;
    } expected[] = {
        {2, 0, "kthreadd", {}},
        {20, 7, "tool", {"/usr/bin/tool"}},
        {300, 1, "kalvera", {"/opt/k/kalvera", "--x"}},
    };
    // The entries were added as 300, 20, 2 but are expected in ascending pid order.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*table)[i].pid, expected[i].pid);
        EXPECT_EQ((*table)[i].parentPid, expected[i].parent) << expected[i].pid;
        EXPECT_EQ((*table)[i].name, expected[i].name) << expected[i].pid;
        EXPECT_EQ((*table)[i].commandLine, expected[i].cmd) << expected[i].pid;
    }
}

TEST(ProcessTable, MissingRootIsAnError) {
    auto table = ProcProcessTable("/nonexistent-proc").list();
    EXPECT_EQ(table.status().number, kalvera::err::Io);
}

TEST(ProcessTable, InstancesByExactName) {
    FakeProcessTable fake;
    // The pids are out of order on purpose: the matches must come back as 1200, 3400. Other case,
    // a prefix or a suffix must not match.
    fake.entries = {{3400, 1, "kalvera", {}},
                    {1200, 1, "kalvera", {}},
                    {1300, 1, "KALVERA", {}},
                    {1500, 1, "xkalvera", {}},
                    {1600, 1, "kalvera-helper", {}}};
    auto table = fake.list();
    auto named = processesNamed(*table, "kalvera");
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].pid, 1200);
    EXPECT_EQ(named[1].pid, 3400);
    EXPECT_EQ(countInstances(*table, "kalvera"), 2);
    EXPECT_EQ(countInstances(*table, "winword"), 0);
}

TEST(ProcessTable, TreeHoldsDescendantsOnly) {
    std::vector<ProcessEntry> t = {{1, 0, "init", {}}, {10, 1, "a", {}}, {11, 10, "b", {}},
                                   {12, 11, "c", {}},  {13, 1, "d", {}}, {14, 13, "e", {}}};
    // The starting pid is part of the result, and a pid absent from the table, such as 99, still
    // yields itself.
    EXPECT_EQ(processTree(t, 10), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(processTree(t, 12), (std::vector<int>{12}));
    EXPECT_EQ(processTree(t, 99), (std::vector<int>{99}));
}

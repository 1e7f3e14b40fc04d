/*
 * Finds the LibreOffice program, builds its command lines and starts it for editing or converting
 * a document. findOffice() gives the installation that OfficeEditor and convertDocument() work
 * with. Both pass a profile folder of their own on the command line, which keeps these runs apart
 * from an office the user has open. Editing returns a process id at once, whereas a conversion
 * waits for the program to end and then checks the result.
 */
#include "platform/docs/office.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/os/processes.h"

extern char** environ;

namespace kalvera::docs {

namespace fs = std::filesystem;

namespace {

bool executable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

// The first line the program writes to its standard output within the time; empty when none.
std::string firstOutputLine(const std::string& program, const std::vector<std::string>& args, int timeoutMs) {
    // Both pipe ends close by themselves in the started program. Only the copy made by adddup2
    // stays open there, as its standard output.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // The argument list must end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's own write end is closed next. While it stayed open, read() would never report
    // the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    if (rc == 0) {
        // One deadline for all reads together, so a program that writes in small pieces cannot
        // stretch the time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        char buffer[512];
        while (out.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) break;
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            // At the end of the output, text without a line end is still returned.
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        // A result of 0 means the program is still running. It is killed and then waited for, so
        // that no zombie process remains; one that has already ended is collected by this first
        // call.
        if (::waitpid(pid, nullptr, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    ::close(fds[0]);
    if (auto nl = out.find('\n'); nl != std::string::npos) out.resize(nl);
    return out;
}

}  // namespace

// The folders of the path variable come first, in their order, and the first executable match
// wins. The usual LibreOffice folder is tried last.
std::optional<OfficeInstallation> findOffice(const std::string& pathVariable) {
    std::vector<std::string> candidates;
    std::size_t from = 0;
    while (from <= pathVariable.size()) {
        std::size_t to = pathVariable.find(':', from);
        if (to == std::string::npos) to = pathVariable.size();
        // Empty entries are skipped: "/a::/b" gives "/a/soffice" and "/b/soffice".
        if (to > from) candidates.push_back(pathVariable.substr(from, to - from) + "/soffice");
        from = to + 1;
    }
    candidates.push_back("/usr/lib/libreoffice/program/soffice");
    for (const auto& c : candidates) {
        if (!executable(c)) continue;
        OfficeInstallation office;
        office.program = c;
        // This may wait up to ten seconds. An empty version does not rule the installation out.
        office.version = firstOutputLine(c, {"--version"}, 10000);
        return office;
    }
    return std::nullopt;
}

std::optional<OfficeInstallation> findOffice() {
    const char* path = std::getenv("PATH");
    // Without PATH only the fixed folder is tried.
    return findOffice(path ? path : "");
}

std::string fileUrl(const std::string& absolutePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : absolutePath) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~' || c == '/') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

std::vector<std::string> editArguments(const std::string& profileFolder, const std::string& document) {
    // The profile must be given as a file URL, which needs an absolute path; the document goes in
    // as a plain path.
    return {"-env:UserInstallation=" + fileUrl(fs::absolute(profileFolder).lexically_normal().string()),
            "--nologo",
            "--norestore",
            "--nofirststartwizard",
            "--writer",
            fs::absolute(document).lexically_normal().string()};
}

std::vector<std::string> convertArguments(const std::string& profileFolder, const std::string& document,
                                          const std::string& outFolder, const std::string& format) {
    return {"-env:UserInstallation=" + fileUrl(fs::absolute(profileFolder).lexically_normal().string()),
            "--headless",
            "--norestore",
            "--nologo",
            "--convert-to",
            format,
            "--outdir",
            fs::absolute(outFolder).lexically_normal().string(),
            fs::absolute(document).lexically_normal().string()};
}

bool documentOpen(const std::string& document) {
    const fs::path p(document);
    std::error_code ec;
    // LibreOffice keeps such a lock file beside an open document: for "brief.odt" it is
    // ".~lock.brief.odt#". If the check itself fails, the document counts as not open.
    return fs::exists(p.parent_path() / (".~lock." + p.filename().string() + "#"), ec);
}

// Only a reference to `processes` is kept, so it must outlive the editor. Without an installation
// the editor can still be created, and open() then reports the error.
OfficeEditor::OfficeEditor(os::Processes& processes, std::optional<OfficeInstallation> office,
                           std::string profileFolder)
    : processes_(processes), office_(std::move(office)), profile_(std::move(profileFolder)) {}

Result<int> OfficeEditor::open(const std::string& document) {
    if (!office_) return Result<int>::fail(err::FileNotFound, "LibreOffice Writer ist nicht installiert");
    std::error_code ec;
    if (!fs::exists(document, ec)) return Result<int>::fail(err::FileNotFound, document + ": missing");
    fs::create_directories(profile_, ec);
    auto pid = processes_.start(office_->program, editArguments(profile_, document));
    // Only successful starts are remembered.
    if (pid) started_.push_back(pid.value());
    return pid;
}

bool OfficeEditor::isRunning(int pid) {
    // Each query also clears the list of other programs that have ended. The one asked about stays
    // listed, and its state is looked up afresh.
    std::erase_if(started_, [&](int p) { return p != pid && !processes_.isRunning(p); });
    return processes_.isRunning(pid);
}

Status OfficeEditor::quit(int pid) { return processes_.end(pid, os::Authority::Program); }

Result<std::string> convertDocument(os::Processes& processes, const OfficeInstallation& office,
                                    const std::string& profileFolder, const std::string& document,
                                    const std::string& outFolder, const std::string& format, int timeoutMs) {
    auto rc = processes.run(office.program, convertArguments(profileFolder, document, outFolder, format),
                            timeoutMs);
    if (!rc) return rc.status();
    // LibreOffice names the result after the document: "brief.odt" converted to "pdf" gives
    // "brief.pdf" in the output folder. For the names to match, `format` must be a bare file
    // extension.
    const fs::path out = fs::path(outFolder) / fs::path(document).stem().concat("." + format);
    std::error_code ec;
    // An exit code of 0 is not enough; the result file must exist as well.
    if (rc.value() != 0 || !fs::exists(out, ec))
        return Result<std::string>::fail(err::Io, "conversion of " + document + " to " + format +
                                                      " failed (exit code " + std::to_string(rc.value()) +
                                                      ")");
    return out.string();
}

}  // namespace kalvera::docs

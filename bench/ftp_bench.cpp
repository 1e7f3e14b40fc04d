// The FTP class against the curl command line, fetching and sending the same 100 MB file over the same
// loopback FTP server, each run from log-in to log-out. Prints "ftp get 100MB: <ratio>x curl" and the same
// for put. curl gets the access data from a netrc file, never on its command line.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "ftp/ftp_service.h"
#include "platform/net/connectionstate.h"
#include "platform/net/loopbackftp.h"
#include "platform/os/processes.h"
#include "ratioreporter.h"

namespace {

namespace fs = std::filesystem;
using kalvera::testing::LoopbackFtpServer;

// 104,857,600 bytes, the size that both checks after the transfers compare with.
constexpr std::size_t kSize = 100u * 1024 * 1024;

// Holds the server and the files of both sides: root() is the folder being served, local() the
// client's own. The server comes first because the constructor body asks it for its folders, port
// and access data.
struct Fixture {
    // netrc splits its fields at blanks: a password without one
    LoopbackFtpServer server{LoopbackFtpServer::Options{.password = "Bench-4711"}};
    kalvera::net::FakeConnectionState state;
    fs::path netrc, source;
    std::string url;
    // Turns true only at the end of the constructor. If the server reports an error it stays
    // false, and main leaves before any case runs.
    bool ok = false;

    Fixture() {
        if (!server.error().empty()) {
            std::fprintf(stderr, "ftp server: %s\n", server.error().c_str());
            return;
        }
        kalvera::testing::writeRandomFile(server.root() / "big.bin", kSize, 1);
        source = server.local() / "source.bin";
        // The file to send is a copy of the file to fetch, so both directions carry the same
        // bytes.
        fs::copy_file(server.root() / "big.bin", source);
        netrc = server.local() / "netrc";
        // The stream is a temporary: it is closed at the end of this statement, so the file is
        // complete before curl reads it.
        std::ofstream(netrc) << "machine 127.0.0.1 login " << server.options().user << " password "
                             << server.options().password << "\n";
        fs::permissions(netrc, fs::perms::owner_read | fs::perms::owner_write);
        // In an FTP URL the %2F stands for a leading slash of the path. So url + "big.bin" names
        // /big.bin, the same absolute path that the class asks for.
        url = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/%2F";
        ok = true;
    }
    bool open(kalvera::FTP_SERVICE& ftp) {
        return ftp.OpenInternet(QString::fromStdString(server.options().user),
                                QString::fromStdString(server.options().password), "127.0.0.1",
                                QString::number(server.port()));
    }
    bool curl(const std::vector<std::string>& args) {
        // With nocwd curl names the full path in the transfer command and sends no change of
        // folder first. -s drops the progress meter and -S still shows errors.
        std::vector<std::string> all = {"-s", "-S", "--ftp-method", "nocwd", "--netrc-file", netrc.string()};
        all.insert(all.end(), args.begin(), args.end());
        kalvera::os::Processes p;
        auto r = p.run("curl", all, 120000);
        // True only if the run gave a result at all and curl's exit code is 0.
        return r && *r == 0;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

void ftp_get_kalvera(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // A new object in each pass, so that log-in and log-out are timed, as they are in each
        // curl run. If the log-in fails, no fetch is tried.
        kalvera::FTP_SERVICE ftp("", "", "", f.state);
        if (!f.open(ftp) || !ftp.GetFTPFile("/big.bin", q(f.server.local() / "get.bin")))
            state.SkipWithError("fetch failed");
        ftp.CloseInternet();
    }
    // Checked after the loop, so it costs no measured time and looks at the file of the last pass.
    if (fs::file_size(f.server.local() / "get.bin") != kSize) state.SkipWithError("wrong size");
}

// Each pass starts a new curl process, and that start is part of its time.
void ftp_get_curl(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        if (!f.curl({"-o", (f.server.local() / "curl.bin").string(), f.url + "big.bin"}))
            state.SkipWithError("curl failed");
    }
}

void ftp_put_kalvera(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        kalvera::FTP_SERVICE ftp("", "", "", f.state);
        if (!f.open(ftp) || !ftp.PutFTPFile("/up.bin", q(f.source))) state.SkipWithError("send failed");
        ftp.CloseInternet();
    }
    // Looks straight into the server's folder to see what arrived. The curl case sends to another
    // name, upcurl.bin, and so cannot stand in for this file.
    if (fs::file_size(f.server.root() / "up.bin") != kSize) state.SkipWithError("wrong size");
}

void ftp_put_curl(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        if (!f.curl({"-T", f.source.string(), f.url + "upcurl.bin"})) state.SkipWithError("curl failed");
    }
}

// Real time is used because curl's work happens in a child process, outside this process's CPU
// time. The iterations and the real time become part of the benchmark's name, which main looks up,
// so a change here must be made there too.
BENCHMARK(ftp_get_kalvera)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ftp_get_curl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ftp_put_kalvera)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ftp_put_curl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The first call builds the server and the files, outside any measured run.
    if (!fixture().ok) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"get", "put"}) {
        const std::string base = std::string("ftp_") + name;
        // find instead of [] lets a filtered run leave out the line of a missing side. For both
        // present, 300 ms against 250 ms prints 1.20x.
        auto k = reporter.times.find(base + "_kalvera/iterations:5/real_time");
        auto c = reporter.times.find(base + "_curl/iterations:5/real_time");
        if (k != reporter.times.end() && c != reporter.times.end() && c->second > 0)
            std::printf("ftp %s 100MB: %.2fx curl\n", name, k->second / c->second);
    }
    benchmark::Shutdown();
    return 0;
}

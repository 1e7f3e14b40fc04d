#pragma once
// The word processor: LibreOffice Writer, started as a child process of the program. Each start passes an
// argument list (no shell) and a profile folder of the program's own, so that a document is never handed
// to a LibreOffice the user runs already; the program watches only the processes it started.

#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace kalvera::os {
class Processes;
}

namespace kalvera::docs {

struct OfficeInstallation {
    std::string program;  // the soffice program
    std::string version;  // "LibreOffice 7.4.7.2 ..." as the program reports it; empty when it does not
};

// Looks for soffice in the folders of PATH and in the usual installation folder; none when it is missing.
std::optional<OfficeInstallation> findOffice(const std::string& pathVariable);
std::optional<OfficeInstallation> findOffice();  // with the PATH of the environment

// "file://" and the absolute path, every byte outside the unreserved set and "/" percent-encoded.
std::string fileUrl(const std::string& absolutePath);

// The arguments of an editing start: the profile folder, no start centre, no restore dialog, Writer.
std::vector<std::string> editArguments(const std::string& profileFolder, const std::string& document);
// The arguments of a conversion without window: `soffice --headless --convert-to <format> --outdir ...`.
std::vector<std::string> convertArguments(const std::string& profileFolder, const std::string& document,
                                          const std::string& outFolder, const std::string& format);

// The document is open in an editor: LibreOffice keeps the lock file ".~lock.<name>#" beside it while it
// holds the document.
bool documentOpen(const std::string& document);

// The editing side as the billing needs it; tests plug in a fake.
class Editor {
  public:
    virtual ~Editor() = default;
    // Whether an editor is installed at all (the program works without one and says so).
    virtual bool available() const = 0;
    // Opens the document for editing; the result is the process id of the started editor.
    virtual Result<int> open(const std::string& document) = 0;
    // A process started by open() that has not ended yet.
    virtual bool isRunning(int pid) = 0;
    // Whether the editor holds the document.
    virtual bool holds(const std::string& document) { return documentOpen(document); }
    // Ends an editor started here; used only when it holds no document, so nothing unsaved is lost.
    virtual Status quit(int pid) = 0;
};

class OfficeEditor : public Editor {
  public:
    // profileFolder: the program's own LibreOffice profile (created by LibreOffice when missing).
    OfficeEditor(os::Processes& processes, std::optional<OfficeInstallation> office,
                 std::string profileFolder);

    bool available() const override { return office_.has_value(); }
    Result<int> open(const std::string& document) override;
    bool isRunning(int pid) override;
    Status quit(int pid) override;

  private:
    os::Processes& processes_;
    std::optional<OfficeInstallation> office_;
    std::string profile_;
    // Started processes not yet seen ending; a start that hands its document to the running instance
    // ends at once and is collected here.
    std::vector<int> started_;
};

// Converts the document without a window into outFolder (for example to "pdf") and waits for it,
// at most timeoutMs; the result is the path of the converted file.
Result<std::string> convertDocument(os::Processes& processes, const OfficeInstallation& office,
                                    const std::string& profileFolder, const std::string& document,
                                    const std::string& outFolder, const std::string& format, int timeoutMs);

}  // namespace kalvera::docs

#pragma once

#include "support/run_command.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// A CUPS scheduler of the test's own: its configuration, spool, logs and
// socket in a temporary folder. It listens on that socket only, browses for
// nothing and shares nothing; CUPS_SERVER points the test process (and the
// tools it runs) at it while the object lives. Printer discovery (lpinfo -v)
// is never run. Queues print through cups-pdf, which writes each job as a PDF
// into a folder of the queue's own.
//
// cupsd starts backends as root only when it runs as root itself, and
// cups-pdf works only as root; tests check rootOnlyReason() first.
namespace tests {

inline const std::filesystem::path kCupsPdfPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

class PrivateCupsd {
public:
    // Why the fixture cannot run here; empty when it can.
    static std::string rootOnlyReason()
    {
        return ::geteuid() == 0 ? std::string() : std::string("cups-pdf prints only under a cupsd running as root");
    }

    PrivateCupsd()
    {
        // The filters run as lp and must reach the spool.
        std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755));
        for (const char* sub : {"spool", "cache", "state", "log", "ssl"})
            std::filesystem::create_directory(dir_.path() / sub);
        const std::filesystem::path temp = dir_.path() / "tmp";
        std::filesystem::create_directory(temp);
        const group* lp = ::getgrnam("lp");
        EXPECT_TRUE(lp && ::chown(temp.c_str(), 0, lp->gr_gid) == 0 && ::chmod(temp.c_str(), 01770) == 0)
            << "the scheduler's temporary folder";
        const std::string root = dir_.path().string();
        writeText("cupsd.conf",
            "Listen " + socket().string()
                + "\n"
                  "Browsing Off\nBrowseLocalProtocols none\nWebInterface No\nDefaultShared No\n"
                  "DefaultAuthType None\nLogLevel debug\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        writeText("cups-files.conf",
            "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nCacheDir " + root + "/cache\nStateDir " + root
                + "/state\nTempDir " + root + "/tmp\nServerKeychain " + root + "/ssl\nErrorLog " + root
                + "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root + "/log/page_log\nPrintcap "
                + root + "/printcap\nSystemGroup root\nUser lp\nGroup lp\n");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (dir_.path() / "cupsd.conf").c_str(), "-s",
                (dir_.path() / "cups-files.conf").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        environment_.set("CUPS_SERVER", socket().string());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (runCommand("lpstat -r 2>/dev/null").output != "scheduler is running\n") {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "cupsd did not answer on " << socket() << ":\n" << log();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;
    ~PrivateCupsd()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        std::error_code ignored;
        for (const std::filesystem::path& config : pdfConfigs_)
            std::filesystem::remove(config, ignored);
    }

    std::filesystem::path socket() const { return dir_.path() / "cups.sock"; }

    // An enabled queue `name` printing through cups-pdf with the given PPD,
    // defaulting to the paper of PPD page size key defaultPaper ("A4", "Letter").
    void addPdfQueue(
        const std::string& name, const std::string& defaultPaper, const std::filesystem::path& ppd = kCupsPdfPpd)
    {
        std::filesystem::create_directory(outputFolder(name));
        // cups-pdf reads the settings of device cups-pdf:/NAME from this one place only.
        const std::filesystem::path config = "/etc/cups/cups-pdf-" + name + ".conf";
        pdfConfigs_.push_back(config);
        std::ofstream(config) << "Out " << outputFolder(name).string() << "\nLog " << (dir_.path() / "log").string()
                              << "\n";
        const CommandResult added = runCommand("lpadmin -p '" + name + "' -E -v 'cups-pdf:/" + name + "' -P '"
            + ppd.string() + "' -o PageSize=" + defaultPaper + " -o printer-is-shared=false 2>&1");
        EXPECT_EQ(added.exitCode, 0) << added.output;
    }

    std::filesystem::path outputFolder(const std::string& queue) const { return dir_.path() / ("out-" + queue); }

    // The jobs the queue has not finished, as lpstat lists them.
    std::string pendingJobs(const std::string& queue) const { return runCommand("lpstat -o '" + queue + "'").output; }

    // The PDFs the queue has written, once it has finished every job (at most a minute).
    std::vector<std::filesystem::path> finishedPdfs(const std::string& queue) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pendingJobs(queue).empty()) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the queue " << queue << " did not finish:\n" << log();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::vector<std::filesystem::path> pdfs;
        for (const auto& entry : std::filesystem::directory_iterator(outputFolder(queue)))
            if (entry.path().extension() == ".pdf")
                pdfs.push_back(entry.path());
        return pdfs;
    }

    std::string log() const { return readFile(dir_.path() / "log" / "error_log"); }

private:
    void writeText(const char* name, const std::string& text) const { writeFile(dir_.path() / name, text); }

    TempDir dir_;
    ScopedEnvironment environment_;
    pid_t pid_ = -1;
    std::vector<std::filesystem::path> pdfConfigs_;
};

}  // namespace tests

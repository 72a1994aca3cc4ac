/*
 * Tests for platform::readRegularFile, driven by a table of cases. Each case builds a target in a
 * fresh temporary folder (a file, a symlink, a fifo, the folder itself, or nothing) or names a
 * /proc file. The test reads that path with a size limit inside tests::runInChild. outcome
 * flattens the result to one string, so a success and each refusal reason are checked by a single
 * comparison. A separate test makes a device node, which only root can do, and skips otherwise.
 */
#include "platform/regular_file.h"

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <variant>

namespace {

namespace fs = std::filesystem;

// What readRegularFile gave, as one text: "bytes: " and the bytes, or "refused: " and why.
std::string outcome(const std::variant<std::string, platform::FileReadFailure>& read)
{
    // get_if yields null for the failure alternative, so the std::get below is reached only when
    // the failure is what the variant holds and cannot throw.
    if (const auto* bytes = std::get_if<std::string>(&read))
        return "bytes: " + *bytes;
    return "refused: " + std::get<platform::FileReadFailure>(read).why;
}

// One row of the table: the limit passed to readRegularFile and the string outcome() must produce
// for whatever make builds.
struct ReadCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> make;  // returns the path to read
    std::size_t maxSize;
    std::string outcome;
};

// A maker of a regular file holding bytes.
std::function<fs::path(const fs::path&)> fileHolding(std::string bytes)
{
    // bytes is captured by value because the maker runs later, inside the test, long after
    // fileHolding has returned.
    return [bytes](const fs::path& folder) {
        tests::writeFile(folder / "f", bytes);
        return folder / "f";
    };
}

// The first three rows pin the limit as inclusive: 3 bytes pass with a limit of 3, while 4 bytes
// with the same limit are refused.
const ReadCase kCases[] = {
    {"regularFile", fileHolding("abc"), 3, "bytes: abc"},
    {"emptyFile", fileHolding(""), 0, "bytes: "},
    {"oneByteTooMany", fileHolding("abcd"), 3, "refused: larger than 3 bytes"},
    {"linkToAFile",
        [](const fs::path& folder) {
            tests::writeFile(folder / "f", "abc");
            // The read goes through the link, and a link whose target is a regular file is
            // accepted like the file itself.
            fs::create_symlink(folder / "f", folder / "link");
            return folder / "link";
        },
        3, "bytes: abc"},
    {"fifo",
        [](const fs::path& folder) {
            ::mkfifo((folder / "fifo").c_str(), 0644);
            // Nothing ever opens this fifo for writing, so a read that waited for a writer would
            // never return; the expected refusal shows it is turned away by its type.
            return folder / "fifo";
        },
        3, "refused: not a regular file"},
    {"folder", [](const fs::path& folder) { return folder; }, 3, "refused: not a regular file"},
    {"missing", [](const fs::path& folder) { return folder / "missing"; }, 3, "refused: No such file or directory"},
    // Reports a size of 0: read to its end all the same, and held to the limit.
    {"procFile", [](const fs::path&) { return fs::path("/proc/self/cmdline"); }, 1, "refused: larger than 1 bytes"},
};

class ReadRegularFile : public ::testing::TestWithParam<ReadCase> { };

TEST_P(ReadRegularFile, readsARegularFileAloneWithoutWaiting)
{
    const tests::TempDir dir;
    const fs::path path = GetParam().make(dir.path());
    // The read runs in the second lambda given to runInChild, and got is the string that lambda
    // returned; the first lambda is left empty here.
    const std::string got
        = tests::runInChild([] {}, [&] { return outcome(platform::readRegularFile(path, GetParam().maxSize)); });
    EXPECT_EQ(got, GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadRegularFile, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ReadRegularFileTest, aDeviceIsNeverRead)
{
    const tests::TempDir dir;
    // makeZeroDevice reports false when the node cannot be made, which turns the test into a skip
    // rather than a failure.
    if (!tests::makeZeroDevice(dir.path() / "zero"))
        GTEST_SKIP() << "only root may make a device node";
    const std::string got
        = tests::runInChild([] {}, [&] { return outcome(platform::readRegularFile(dir.path() / "zero")); });
    EXPECT_EQ(got, "refused: not a regular file");
}

}  // namespace

// libFuzzer target for the order file reader: arbitrary bytes read as an
// order file, checked for what every order and every refusal must satisfy.
// The same bytes are also written to a file and read through readOrderFile,
// which must agree with the parser; a FIFO with no writer must be refused
// at once.
#include "rdm/order_file.h"
#include "rdm/uid.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// Aborts with a message, so libFuzzer reports a crash and keeps the input that caused it.
void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// Exactly 13 characters, a colon at index 4, and lowercase hex digits everywhere else. For
// example, "7a70:00000001" is 4 + 1 + 8 characters.
bool isCanonicalUid(const std::string& uid)
{
    if (uid.size() != 13 || uid[4] != ':')
        return false;
    for (std::size_t i = 0; i < uid.size(); ++i) {
        if (i != 4 && std::string_view("0123456789abcdef").find(uid[i]) == std::string_view::npos)
            return false;
    }
    return true;
}

using Read = std::variant<std::vector<std::string>, rdm::OrderRefusal>;

// A refusal must be one non-empty line. Bytes below 0x20 and 0x7F fail, while bytes from 0x80 up
// pass. An order must be non-empty, hold no UID twice, and give each UID in canonical form, so
// that canonicalUid returns it unchanged.
void checkRead(const Read& read)
{
    if (const auto* refusal = std::get_if<rdm::OrderRefusal>(&read)) {
        check(!refusal->message.empty(), "a refusal says why");
        for (const char c : refusal->message) {
            const auto byte = static_cast<unsigned char>(c);
            check(byte >= 0x20 && byte != 0x7F, "a refusal is one line without control characters");
        }
        return;
    }
    const auto& uids = std::get<std::vector<std::string>>(read);
    check(!uids.empty(), "an order lists a UID");
    check(std::set<std::string>(uids.begin(), uids.end()).size() == uids.size(), "no UID twice");
    for (const std::string& uid : uids) {
        check(isCanonicalUid(uid), "every UID in OLA's spelling");
        check(rdm::canonicalUid(uid) == uid, "a canonical UID reads as itself");
    }
}

std::filesystem::path scratch()
{
    // The static lambda runs once per process. It makes a unique folder and a FIFO in it, and
    // every input reuses them.
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "order-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        const std::filesystem::path made = pattern;
        check(::mkfifo((made / "fifo").c_str(), 0600) == 0, "a FIFO to read");
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Read parsed = rdm::parseOrder(bytes, "order");
    checkRead(parsed);

    const std::filesystem::path file = scratch() / "order";
    // trunc clears the previous input's bytes before this one is written.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
    const Read read = rdm::readOrderFile(file);
    checkRead(read);
    // Up to the size limit, the file and the parsed text must agree in kind and in the UIDs. Over
    // the limit, the file must be refused, whatever the text parses to.
    if (size <= rdm::kMaxOrderFileBytes) {
        check(parsed.index() == read.index(), "the file reads as its text parses");
        if (const auto* uids = std::get_if<std::vector<std::string>>(&parsed))
            check(*uids == std::get<std::vector<std::string>>(read), "the same UIDs");
    } else {
        check(std::holds_alternative<rdm::OrderRefusal>(read), "a file over the limit is refused");
    }
    // Nothing writes to the FIFO, so a read that waited for a writer would hang the run. The
    // refusal must come back at once.
    check(std::holds_alternative<rdm::OrderRefusal>(rdm::readOrderFile(scratch() / "fifo")), "a FIFO is refused");
    return 0;
}

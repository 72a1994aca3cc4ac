/*
 * Turns an order file into a list of canonical UIDs, or into a single refusal message.
 * readOrderFile reads the file through platform::readRegularFile, capped at kMaxOrderFileBytes,
 * and turns each kind of read failure into a message. Otherwise it passes the text to parseOrder,
 * which walks the text line by line and stops at the first faulty line.
 */
#include "rdm/order_file.h"

#include "platform/regular_file.h"
#include "rdm/uid.h"
#include "types/quoted.h"

#include <algorithm>
#include <optional>
#include <set>

namespace rdm {

namespace {

constexpr std::string_view kBlanks = " \t\r";

}  // namespace

std::variant<std::vector<std::string>, OrderRefusal> parseOrder(std::string_view text, const std::string& name)
{
    std::vector<std::string> uids;
    std::set<std::string> seen;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Once no line break remains, the last line is taken and the loop ends. A trailing break
        // leaves empty text, so "a\nb\n" counts as two lines, not three.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        const std::string where = name + ":" + std::to_string(number);
        if (line.size() > kMaxOrderLineBytes)
            return OrderRefusal{where + ": the line is longer than " + std::to_string(kMaxOrderLineBytes) + " bytes"};
        const std::size_t first = line.find_first_not_of(kBlanks);
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        // find_last_not_of cannot return npos here, because first already found a non-blank
        // character.
        line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
        const std::optional<std::string> uid = canonicalUid(line);
        if (!uid)
            return OrderRefusal{where + ": not a UID: " + types::quoted(line)};
        // Duplicates are compared after canonicalUid, so two spellings of one UID are refused as a
        // repeat.
        if (!seen.insert(*uid).second)
            return OrderRefusal{where + ": " + *uid + " is listed twice"};
        uids.push_back(*uid);
    }
    // A file holding only blanks and comments reaches this line and is refused.
    if (uids.empty())
        return OrderRefusal{"The order file " + name + " lists no UID"};
    return uids;
}

std::variant<std::vector<std::string>, OrderRefusal> readOrderFile(const std::filesystem::path& path)
{
    auto read = platform::readRegularFile(path, kMaxOrderFileBytes);
    if (const auto* failure = std::get_if<platform::FileReadFailure>(&read)) {
        using Kind = platform::FileReadFailure::Kind;
        switch (failure->kind) {
        case Kind::System:
            return OrderRefusal{"Cannot read the order file " + path.string() + ": " + failure->why};
        case Kind::Folder:
            return OrderRefusal{"The order file " + path.string() + " is a folder"};
        case Kind::NotRegular:
        // These two kinds share the message below, which relies on failure->why to describe the
        // file.
        case Kind::TooLarge:
            break;
        }
        return OrderRefusal{"The order file " + path.string() + " is " + failure->why};
    }
    return parseOrder(std::get<std::string>(read), path.string());
}

}  // namespace rdm

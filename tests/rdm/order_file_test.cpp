#include "rdm/order_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the reader hands back for good files, and its limits exactly at the edge.
TEST(OrderFile, readsTheUidsInOrderInOlasSpelling)
{
    tests::TempDir dir;
    const fs::path path = dir.path() / "line.txt";
    const std::string longComment = "#" + std::string(1023, 'x');
    tests::writeFile(path, "# stage left\r\n 7A70:FFFFFF03\t\r\n\n" + longComment + "\n0001:0000000a");

    const auto read = rdm::readOrderFile(path);

    ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(read)) << std::get<rdm::OrderRefusal>(read).message;
    EXPECT_EQ(std::get<std::vector<std::string>>(read), (std::vector<std::string>{"7a70:ffffff03", "0001:0000000a"}));
}

}  // namespace

/*
 * Builds the window's captions, tile texts, footer and automatic name by joining fixed words with
 * numbers; addresses and running numbers go through intToThreeCifra, while lengths and counts use
 * plain to_string.
 */
#include "sheet/texts.h"

#include "sheet/device_type.h"

namespace sheet {

std::string intToThreeCifra(std::int32_t value)
{
    // The unsigned cast turns -1 into 4294967295, so this one test refuses negatives as well as
    // values of 1000 and more.
    const auto n = static_cast<std::uint32_t>(value);
    if (n >= 1000)
        return {};
    const std::string digits = std::to_string(n);
    // Pads to three digits: 7 gives "007" and 42 gives "042".
    return std::string(3 - digits.size(), '0') + digits;
}

std::string startCaption(int start)
{
    return "Start ADR DMX " + intToThreeCifra(start);
}

std::string lengthCaption(int length)
{
    return "Leng DMX " + std::to_string(length);
}

std::string countCaption(int count)
{
    return "Nombers " + std::to_string(count);
}

std::string firstNumberCaption(int firstNumber)
{
    return "First " + intToThreeCifra(firstNumber);
}

std::string tileCaption(int address, std::string_view nameText, int number)
{
    return captionText(intToThreeCifra(address), nameText, intToThreeCifra(number));
}

std::string captionText(std::string_view addressText, std::string_view nameText, std::string_view numberText)
{
    return "ADR=" + std::string(addressText) + "  " + std::string(nameText) + " " + std::string(numberText);
}

std::string followCaption(int finish)
{
    return "Follow Start >> " + intToThreeCifra(finish);
}

std::string footerLine(std::string_view nameText, int start, int finish)
{
    return std::string(nameText) + "  START ADR " + intToThreeCifra(start) + "        FINISH ADR "
        + intToThreeCifra(finish);
}

std::string automaticName(int typeIndex, int length, int start, int finish)
{
    // With no type selected the prefix is empty: -1, 4, 1, 9 gives "4Ch=Adr-001-009". A finish of
    // 1000 or more, which S + N * L can reach, leaves its digits empty.
    return std::string(autoNamePrefix(typeIndex)) + std::to_string(length) + "Ch=Adr-" + intToThreeCifra(start) + "-"
        + intToThreeCifra(finish);
}

}  // namespace sheet

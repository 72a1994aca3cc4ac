#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every text the program composes from the sheet parameters. Texts are byte
// strings (UTF-8 where the name text holds more than ASCII); the name text is
// always taken whole.

namespace sheet {

// Three digits with leading zeros for 0 .. 999; the empty text for 1000 and
// more. The argument is taken as unsigned 32-bit, so a negative value gives
// the empty text too.
std::string intToThreeCifra(std::int32_t value);

// Captions the labels show until their bar first changes. "Lines 10" never changes.
inline constexpr std::string_view kDesignStartCaption = "Start A001";
inline constexpr std::string_view kDesignLengthCaption = "Leng DMX 1";
inline constexpr std::string_view kDesignCountCaption = "Nombers 10";
inline constexpr std::string_view kDesignFirstNumberCaption = "First 1";
inline constexpr std::string_view kLinesCaption = "Lines 10";

std::string startCaption(int start);
std::string lengthCaption(int length);
std::string countCaption(int count);
std::string firstNumberCaption(int firstNumber);

// The caption inside a tile, for address A and running number K.
std::string tileCaption(int address, std::string_view nameText, int number);

// The caption's form with its pieces as texts: "ADR=", the address text, two
// spaces, the name text, one space, the number text.
std::string captionText(std::string_view addressText, std::string_view nameText, std::string_view numberText);

// The caption of the "Follow Start" button, for finish address F.
std::string followCaption(int finish);

// The line at the bottom of the sheet.
std::string footerLine(std::string_view nameText, int start, int finish);

// The automatic name, also the proposed picture file name (no extension).
// typeIndex is the radio item index; -1 gives no prefix.
std::string automaticName(int typeIndex, int length, int start, int finish);

}  // namespace sheet

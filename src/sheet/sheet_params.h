#pragma once

#include "types/range.h"

// The sheet parameters as the window's controls hold them, and the ranges
// every value put into a control is clamped to.

namespace sheet {

// The last channel of a DMX512 universe: the one place the program states it.
inline constexpr int kLastChannel = 512;

inline constexpr types::Range kStartRange{1, kLastChannel};        // S: DMX512 start address, one based
inline constexpr types::Range kLengthRange{1, 32};        // L: channels per device
inline constexpr types::Range kCountRange{1, 30};         // N: number of labels
inline constexpr types::Range kRowsRange{1, 10};          // R: rows value for columns two and three
inline constexpr types::Range kFirstNumberRange{0, 250};  // P: running number of the first label
inline constexpr types::Range kTypeIndexRange{-1, 2};     // device type item index, -1 for none
inline constexpr int kNameLimit = 8;  // characters of the name text a user may type (UTF-16 units, as Qt counts)

struct SheetParams {
    int start = 1;         // S
    int length = 1;        // L
    int count = 10;        // N
    int rows = 10;         // R
    int firstNumber = 10;  // P
    bool operator==(const SheetParams&) const = default;
};

}  // namespace sheet

#pragma once

// The sheet parameters as the window's controls hold them, and the ranges
// every value put into a control is clamped to.

namespace sheet {

struct Range {
    int min;
    int max;
};

inline constexpr Range kStartRange{1, 512};        // S: DMX512 start address, one based
inline constexpr Range kLengthRange{1, 32};        // L: channels per device
inline constexpr Range kCountRange{1, 30};         // N: number of labels
inline constexpr Range kRowsRange{1, 10};          // R: rows value for columns two and three
inline constexpr Range kFirstNumberRange{0, 250};  // P: running number of the first label
inline constexpr Range kTypeIndexRange{-1, 2};     // device type item index, -1 for none

// Below the minimum gives the minimum, above the maximum gives the maximum.
int clampToRange(int value, Range range);

struct SheetParams {
    int start = 1;         // S
    int length = 1;        // L
    int count = 10;        // N
    int rows = 10;         // R
    int firstNumber = 10;  // P
};

}  // namespace sheet

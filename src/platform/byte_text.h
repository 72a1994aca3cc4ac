#pragma once

#include <QString>

#include <string>
#include <string_view>

// Texts the program keeps as bytes (values of the settings file, file names)
// and shows as Qt strings. Bytes that are valid UTF-8 show as what they
// encode; any other bytes show one character each, as Latin-1, so that every
// byte is seen and nothing is lost.

namespace platform {

// bytes decoded as UTF-8 when they are valid UTF-8 (a leading byte order mark
// included), else as Latin-1.
QString textFromBytes(std::string_view bytes);

// The bytes for text: shownFrom itself when text is still
// textFromBytes(shownFrom), so that a text nobody changed goes back byte for
// byte; else text encoded as UTF-8.
std::string bytesFromText(const QString& text, std::string_view shownFrom);

}  // namespace platform

/*
 * Decodes stored bytes for display and re-encodes edited text, so text nobody changed goes back
 * byte for byte.
 */
#include "platform/byte_text.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace platform {

QString textFromBytes(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder utf8(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(view);
    // Any invalid UTF-8 sends the whole input to Latin-1, one character per byte.
    return utf8.hasError() ? QString::fromLatin1(view) : text;
}

std::string bytesFromText(const QString& text, std::string_view shownFrom)
{
    if (text == textFromBytes(shownFrom))
        return std::string(shownFrom);
    return text.toStdString();
}

}  // namespace platform

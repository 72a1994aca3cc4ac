#include "picture/png_writer.h"

#include "picture/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include <stdexcept>

namespace picture {

std::string encodePng(const platform::Raster& raster)
{
    // A new image takes the screen's resolution, which differs between
    // desktops; the file states the same 96 dpi wherever it is made.
    QImage image = raster.image();
    image.setDotsPerMeterX(kPixelsPerMeter);
    image.setDotsPerMeterY(kPixelsPerMeter);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw std::runtime_error("Stream write error");
    return bytes.toStdString();
}

void writePng(const std::filesystem::path& path, const platform::Raster& raster)
{
    writePictureFile(path, encodePng(raster));
}

}  // namespace picture

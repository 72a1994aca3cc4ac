#include "picture/png_writer.h"

#include "picture/picture_file.h"

#include <QBuffer>
#include <QImageWriter>

namespace picture {

std::string encodePng(const platform::Raster& raster)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // RGB888 keeps the file 24-bit whatever the raster's own format.
    writer.write(raster.image().convertToFormat(QImage::Format_RGB888));
    return bytes.toStdString();
}

void writePng(const std::filesystem::path& path, const platform::Raster& raster)
{
    writePictureFile(path, encodePng(raster));
}

}  // namespace picture

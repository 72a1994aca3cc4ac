#include "picture/label_pages.h"

#include "picture/picture_file.h"
#include "picture/vector_label.h"
#include "stock/length.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <string_view>

namespace picture {

namespace {

constexpr int kPdfResolution = 1200;    // dots per inch of the PDF's drawing units
constexpr double kOutlineWidth = 0.25;  // points
const QColor kOutlineColor(160, 160, 160);

}  // namespace

void paintLabelPage(QPainter& painter, const LabelJob& job, const LabelPage& page)
{
    if (job.options.outlines) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kOutlineColor, kOutlineWidth));
        painter.setBrush(Qt::NoBrush);
        for (int cell = 0; cell < job.stock.labelsPerPage(); ++cell)
            painter.drawRoundedRect(
                cellRect(job.stock, job.options, cell), job.stock.cornerRadius, job.stock.cornerRadius);
        painter.restore();
    }
    for (const PlacedLabel& placed : page.labels)
        paintVectorLabel(painter, placed.cell, job.stock.markupMargin,
            {.address = placed.label.address,
                .number = placed.label.number,
                .nameText = job.nameText,
                .typeColor = job.typeColor});
}

void paintLabelPages(QPagedPaintDevice& device, const LabelJob& job)
{
    QPainter painter(&device);
    painter.scale(device.logicalDpiX() / stock::kPointsPerInch, device.logicalDpiY() / stock::kPointsPerInch);
    const std::vector<LabelPage> pages = layoutPages(job);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        paintLabelPage(painter, job, pages[i]);
    }
    if (pages.empty())
        paintLabelPage(painter, job, {});
}

QPageSize stockPageSize(const stock::LabelStock& stock)
{
    return QPageSize(QSizeF(stock.paperWidth, stock.paperHeight), QPageSize::Point,
        QString::fromStdString(stock.paperName), QPageSize::ExactMatch);
}

QByteArray labelsPdf(const LabelJob& job)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageSize(stockPageSize(job.stock));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QString::fromUtf8("Labels on " + job.stock.name()));
        writer.setCreator(QStringLiteral("Tessarund"));
        paintLabelPages(writer, job);
    }
    return bytes;
}

void writeLabelsPdf(const std::filesystem::path& path, const LabelJob& job)
{
    const QByteArray bytes = labelsPdf(job);
    writePictureFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace picture

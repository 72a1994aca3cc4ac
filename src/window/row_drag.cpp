/*
 * Packs a dragged row's number into MIME data under a caller-given type and turns a drop back into
 * a move of that row, as moveRows counts positions.
 */
#include "window/row_drag.h"

#include <QMimeData>

namespace window {

QMimeData* rowMimeData(const QModelIndexList& indexes, const QString& mimeType)
{
    if (indexes.isEmpty() || !indexes.front().isValid())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(mimeType, QByteArray::number(indexes.front().row()));
    return data;
}

std::optional<RowMove> droppedRow(
    const QMimeData* data, const QString& mimeType, int row, const QModelIndex& parent, int rowCount)
{
    if (!data || !data->hasFormat(mimeType))
        return std::nullopt;
    bool ok = false;
    const int from = data->data(mimeType).toInt(&ok);
    if (!ok)
        return std::nullopt;
    int before = row;
    if (before < 0)
        before = parent.isValid() ? (parent.row() > from ? parent.row() + 1 : parent.row()) : rowCount;
    return RowMove{from, before};
}

}  // namespace window

/*
 * Moves rows by drag and drop inside one view. The drag carries the row number in the model's own
 * MIME type, and the drop turns into one moveRows call. Drops of another type or another action
 * are refused.
 */
#include "window/rdm/row_move_model.h"

#include <QMimeData>

namespace window {

Qt::DropActions RowMoveModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList RowMoveModel::mimeTypes() const
{
    return {mimeType_};
}

QMimeData* RowMoveModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty() || !indexes.front().isValid())
        return nullptr;
    auto* data = new QMimeData;
    // Only the first index's row goes along; with whole-row selection, every index shares it.
    data->setData(mimeType_, QByteArray::number(indexes.front().row()));
    return data;
}

bool RowMoveModel::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int /*column*/, const QModelIndex& parent)
{
    if (!data || action != Qt::MoveAction || !data->hasFormat(mimeType_))
        return false;
    bool ok = false;
    const int from = data->data(mimeType_).toInt(&ok);
    if (!ok)
        return false;
    int before = row;
    // Dropping onto row 2 while dragging row 5 gives before 2; dropping onto row 5 while dragging
    // row 2 gives 6, since moveRows counts the destination before the move. A drop below every row
    // gives rowCount().
    if (before < 0)
        before = parent.isValid() ? (parent.row() > from ? parent.row() + 1 : parent.row()) : rowCount();
    return moveRows({}, from, 1, {}, before);
}

}  // namespace window

#pragma once

#include <QModelIndexList>
#include <QString>

#include <optional>

class QMimeData;

// Dragging a row of a table model within its own view: the drag carries the
// row's number, and a drop turns into a move of that row.

namespace window {

// The first index's row under mimeType; nullptr when there is none.
QMimeData* rowMimeData(const QModelIndexList& indexes, const QString& mimeType);

struct RowMove {
    int from;    // the dragged row
    int before;  // the row it goes before, as moveRows counts it: rowCount for the end
};

// The move a drop asks for: dropped between rows (row, as the view gives it)
// or on a row (parent), which the dragged row then takes the place of; none
// when data carries no row.
std::optional<RowMove> droppedRow(
    const QMimeData* data, const QString& mimeType, int row, const QModelIndex& parent, int rowCount);

}  // namespace window

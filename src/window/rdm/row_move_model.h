#pragma once

#include <QAbstractTableModel>
#include <QString>

// A table model whose rows are dragged within their own view to move: the
// drag carries the row's number, and a drop hands the move to moveRows,
// which the model implements. The view's removeRows after the drop is not
// offered, so the move is all that happens.

namespace window {

class RowMoveModel : public QAbstractTableModel {
public:
    RowMoveModel(QString mimeType, QObject* parent) : QAbstractTableModel(parent), mimeType_(std::move(mimeType)) { }

    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // Dropped between rows (row) or on a row (parent), which the dragged row
    // then takes the place of.
    bool dropMimeData(
        const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

    // While locked (a request runs), no row moves: moveRows refuses.
    void setLocked(bool locked) { locked_ = locked; }
    bool locked() const { return locked_; }

private:
    QString mimeType_;
    bool locked_ = false;
};

}  // namespace window

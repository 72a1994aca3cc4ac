/*
 * Holds what the RDM dialogs share: the status line, the Close button, one RdmWorker and the busy
 * flag. request marks the dialog busy, shows what is being done and hands the work to the worker.
 * The worker's done callback clears busy and shows any failure. setBusy calls the subclass's
 * updateControls on every change, so the buttons follow each request's start and end. When a
 * row-move table has been set up, busy also locks its RowMoveModel and turns dragging off.
 */
#include "window/rdm/rdm_request_dialog.h"

#include "platform/application.h"
#include "window/rdm/row_move_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace window {

// statusLine and closeButton exist from construction, so the subclass can use them before layOut
// places them.
RdmRequestDialog::RdmRequestDialog(BusFactory makeBus, QWidget* parent)
    : QDialog(parent),
      statusLine(new QLabel(this)),
      closeButton(new QPushButton(QStringLiteral("Close"), this)),
      worker_(new RdmWorker(std::move(makeBus), this))
{
    statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Not auto-default, so Enter goes to the subclass's default button rather than closing the
    // dialog.
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void RdmRequestDialog::request(const QString& doing, RdmWorker::Work work)
{
    // Busy is set before the work starts, so the request buttons are already off when the person
    // could click again.
    setBusy(true);
    statusLine->setText(doing);
    // The worker calls this after the Apply closure, so setBusy(false) sees its changes. An empty
    // failure keeps whatever text Apply put in the status line.
    worker_->run(std::move(work), [this](const QString& failure) {
        setBusy(false);
        if (!failure.isEmpty())
            statusLine->setText(failure);
    });
}

void RdmRequestDialog::setBusy(bool busy)
{
    busy_ = busy;
    // The cast needs the table's model to be a RowMoveModel; without a row-move table, only the
    // flag and the controls change.
    if (rowMoveTable_) {
        static_cast<RowMoveModel*>(rowMoveTable_->model())->setLocked(busy);
        rowMoveTable_->setDragEnabled(!busy);
    }
    updateControls();
}

void RdmRequestDialog::closeSwitchingOff(int result, std::map<std::string, unsigned> identifying)
{
    // Nobody should be left with a flashing device and no dialog to stop it.
    worker_->switchIdentifyOff(std::move(identifying));
    QDialog::done(result);
}

// Remembers the table so setBusy can lock it. InternalMove with MoveAction sends drops to the
// model's dropMimeData as moves within this table.
void RdmRequestDialog::setUpRowMoveTable(QTableView* table)
{
    rowMoveTable_ = table;
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setDragDropMode(QAbstractItemView::InternalMove);
    table->setDefaultDropAction(Qt::MoveAction);
    table->setDragDropOverwriteMode(false);
    table->setDropIndicatorShown(true);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
}

void RdmRequestDialog::layOut(QLayout* top, QTableView* table, QLayout* side)
{
    auto* middle = new QHBoxLayout;
    middle->addWidget(table, 1);
    middle->addLayout(side);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(statusLine, 1);
    bottom->addWidget(closeButton);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(middle, 1);
    outer->addLayout(bottom);
}

// The function is moved into the slot, and platform::guarded catches whatever it throws.
void RdmRequestDialog::onClick(QPushButton* button, std::function<void()> onClick)
{
    connect(button, &QPushButton::clicked, this, [onClick = std::move(onClick)] { platform::guarded(onClick); });
}

}  // namespace window

#pragma once

#include "window/rdm/rdm_worker.h"

#include <QDialog>

#include <functional>
#include <map>
#include <string>

class QLabel;
class QLayout;
class QPushButton;
class QTableView;

namespace window {

// What the RDM dialogs share: their bus requests run one at a time on a
// worker while the status line says what is being done, and a failure of a
// whole request (no daemon, discovery failed) ends up there as one line.
class RdmRequestDialog : public QDialog {
public:
    // True while a bus request runs.
    bool busy() const { return busy_; }

    QLabel* statusLine;
    QPushButton* closeButton;

protected:
    RdmRequestDialog(BusFactory makeBus, QWidget* parent);

    // Runs work on the worker, the status line saying doing meanwhile.
    void request(const QString& doing, RdmWorker::Work work);
    // Enables each control as the dialog's state allows; called when a
    // request starts or ends.
    virtual void updateControls() = 0;
    // Closes the dialog, first asking the worker to switch identify off on
    // each device (UID to universe); failures there are ignored.
    void closeSwitchingOff(int result, std::map<std::string, unsigned> identifying);

    // A table of whole rows, one selected at a time, not edited, whose rows
    // are dragged within it to move; its model is a RowMoveModel. While a
    // request runs, its rows do not move.
    void setUpRowMoveTable(QTableView* table);
    // The dialog's layout: top above the table with side at its right, and
    // the status line beside the Close button at the bottom.
    void layOut(QLayout* top, QTableView* table, QLayout* side);
    // Runs onClick on every click of button; an exception ends in the error box.
    void onClick(QPushButton* button, std::function<void()> onClick);

private:
    void setBusy(bool busy);

    RdmWorker* worker_;
    QTableView* rowMoveTable_ = nullptr;
    bool busy_ = false;
};

}  // namespace window

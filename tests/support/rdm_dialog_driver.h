#pragma once

#include "window/rdm/rdm_dialog.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

// Driving "Address by RDM" as a person does, for the dialogs' suites.

namespace tests {

using Texts = std::vector<std::string>;

// True once the dialog's request has ended, within ms milliseconds; for
// either RDM dialog.
template <typename Dialog>
bool settle(const Dialog& dialog, int ms)
{
    return QTest::qWaitFor([&] { return !dialog.busy(); }, ms);
}

// The texts of one column of the device table, top to bottom.
inline Texts column(const QTableView* table, int column)
{
    const QAbstractItemModel* model = table->model();
    Texts texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.push_back(model->data(model->index(row, column)).toString().toStdString());
    return texts;
}

inline void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The centre of a row's UID cell, in the table's viewport.
inline QPoint rowCentre(const QTableView* table, int row)
{
    return table->visualRect(table->model()->index(row, window::RdmDeviceModel::UidColumn)).center();
}

inline void clickRow(window::RdmDialog& dialog, int row)
{
    QTest::mouseClick(dialog.deviceTable->viewport(), Qt::LeftButton, {}, rowCentre(dialog.deviceTable, row));
}

}  // namespace tests

/*
 * Builds a dialog with one check box per channel of a fixture, laid out in a ten-column grid
 * inside a scroll area, and ticks the boxes whose channels are in chosen. The constructor fills
 * channelBoxes in channel order, and chosen() depends on that order to turn a box's place back
 * into its channel number.
 */
#include "window/rig/raise_channels_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace window {
namespace {

constexpr int kColumns = 10;
constexpr int kMaxGridHeight = 320;  // pixels; a larger fixture's channels scroll

}  // namespace

RaiseChannelsDialog::RaiseChannelsDialog(
    const QString& type, int channels, std::span<const int> chosen, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Channels to raise"));
    heading = new QLabel(QStringLiteral("Channels of \"%1\" to raise").arg(type), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* explanation = new QLabel(
        QStringLiteral("Counted from the fixture's first channel. In a check, and with --highlight, every fixture of "
                       "this type that no definition describes raises these channels full and leaves its others at 0."),
        this);
    explanation->setWordWrap(true);

    auto* grid = new QWidget;
    auto* gridLayout = new QGridLayout(grid);
    for (int channel = 1; channel <= channels; ++channel) {
        auto* box = new QCheckBox(QString::number(channel), grid);
        // A chosen channel past channels has no box, so it drops out silently.
        box->setChecked(std::find(chosen.begin(), chosen.end(), channel) != chosen.end());
        // Channel n goes to row (n-1)/10 and column (n-1)%10, both counted from zero: channel 23
        // lands in row 2, column 2.
        gridLayout->addWidget(box, (channel - 1) / kColumns, (channel - 1) % kColumns);
        channelBoxes.push_back(box);
    }
    auto* area = new QScrollArea(this);
    area->setWidget(grid);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * area->frameWidth();
    // Horizontal scrolling is off, so the width leaves room for the vertical scroll bar and both
    // frame edges; otherwise the last column could be hidden once the grid scrolls.
    area->setMinimumWidth(grid->sizeHint().width() + area->verticalScrollBar()->sizeHint().width() + frame);
    // The height fits the whole grid up to 320 pixels; past that the grid scrolls.
    area->setMinimumHeight(std::min(grid->sizeHint().height() + frame, kMaxGridHeight));

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Raise these"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(explanation);
    layout->addWidget(area, 1);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

std::vector<int> RaiseChannelsDialog::chosen() const
{
    std::vector<int> ticked;
    // Box i is channel i+1, so the list comes out ascending.
    for (std::size_t i = 0; i < channelBoxes.size(); ++i)
        if (channelBoxes[i]->isChecked())
            ticked.push_back(static_cast<int>(i) + 1);
    return ticked;
}

}  // namespace window

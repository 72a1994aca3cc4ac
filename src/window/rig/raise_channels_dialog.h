#pragma once

#include <QDialog>

#include <span>
#include <vector>

class QCheckBox;
class QDialogButtonBox;
class QLabel;

// "Channels to raise": the channels a fixture type without a definition
// raises in a check, one check box per channel of the fixture, counted from
// its first, in rows of ten that scroll for a large fixture.

namespace window {

class RaiseChannelsDialog : public QDialog {
public:
    // type: the type's name as the rig gives it; channels: the fixture's;
    // chosen: the channels ticked at the start (those past channels left out).
    RaiseChannelsDialog(const QString& type, int channels, std::span<const int> chosen, QWidget* parent = nullptr);

    // The ticked channels, ascending.
    std::vector<int> chosen() const;

    QLabel* heading;
    std::vector<QCheckBox*> channelBoxes;  // channel 1 first
    QDialogButtonBox* buttons;
};

}  // namespace window

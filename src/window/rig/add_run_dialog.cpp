/*
 * Builds the dialog that turns the main window's run into rig fixtures on the universe picked in a
 * spin box. The run's first fixture number is moved on to the rig's next number when the rig gives
 * one. Each time the universe changes, refresh rebuilds the fixtures through fixtures() and joins
 * them to a copy of the rig. From that copy it takes the last channel of the run and the problems
 * that involve the new fixtures. It also disables Add when the run yields no fixture.
 */
#include "window/rig/add_run_dialog.h"

#include "platform/byte_text.h"
#include "rig/address_text.h"
#include "rig/fixture_number.h"
#include "rig/patch_plan.h"
#include "rig/rig_view.h"
#include "rig/run_fixtures.h"
#include "types/counted.h"
#include "window/rig/rig_model.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace window {

AddRunDialog::AddRunDialog(
    const rig::Rig& rig, const std::vector<rig::DipProfile>& profiles, RunToAdd run, QWidget* parent)
    : QDialog(parent), rig_(rig), profiles_(profiles), run_(std::move(run))
{
    setWindowTitle(QStringLiteral("Add this run"));
    // With no next number from the rig, the run keeps its own first number; a larger value is
    // clamped to the int maximum because firstNumber is an int.
    if (const std::optional<long long> next = rig::nextFixtureNumber(rig_))
        run_.params.firstNumber = static_cast<int>(std::min<long long>(*next, std::numeric_limits<int>::max()));

    universe = new QSpinBox(this);
    universe->setRange(rig::kFirstUniverse, rig::kLastUniverse);
    summary = new QLabel(this);
    summary->setWordWrap(true);
    problems = new QLabel(this);
    problems->setWordWrap(true);
    QPalette palette = problems->palette();
    palette.setColor(QPalette::WindowText, kProblemText);
    problems->setPalette(palette);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Add"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(universe, &QSpinBox::valueChanged, this, [this] { refresh(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Universe for the run:"), universe);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(summary);
    layout->addWidget(problems);
    layout->addStretch();
    layout->addWidget(buttons);
    setMinimumWidth(420);
    // Called only once every control exists, since refresh reads the spin box and writes the
    // labels and the Add button.
    refresh();
}

std::vector<rig::Fixture> AddRunDialog::fixtures() const
{
    return rig::runFixtures(run_.params, run_.typeText, run_.nameText, run_.typeColor, universe->value());
}

void AddRunDialog::refresh()
{
    const std::vector<rig::Fixture> added = fixtures();
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!added.empty());
    if (added.empty()) {
        summary->setText(QStringLiteral("The run has no device with an address up to 512: nothing to add."));
        problems->clear();
        return;
    }
    // The rig with the run: its view gives the run's last channel and the
    // problems that name one of the run's fixtures.
    rig::Rig joined;
    // The rig's fixtures come first and the run's are appended. The run's fixtures therefore hold
    // the indices from rig_.fixtures.size() on, and the last entry of the view is taken as the
    // run's last fixture.
    joined.fixtures = rig_.fixtures;
    joined.fixtures.insert(joined.fixtures.end(), added.begin(), added.end());
    const rig::RigView view = rig::viewRig(joined, profiles_);
    const rig::Fixture& first = added.front();
    const rig::Fixture& last = added.back();
    const QString type = run_.typeText.empty()
        ? QStringLiteral("no type")
        : QStringLiteral("type \"%1\"").arg(platform::textFromBytes(run_.typeText));
    summary->setText(
        QStringLiteral("Adds %1 of %2, numbered %3 to %4, on %5 to %6.")
            .arg(platform::textFromBytes(types::counted(added.size(), "fixture", "fixtures")), type,
                platform::textFromBytes(first.number), platform::textFromBytes(last.number),
                platform::textFromBytes(rig::universeAddressText(first.universe, first.address)),
                platform::textFromBytes(rig::universeAddressText(last.universe, view.fixtures.back().lastChannel))));

    QStringList found;
    // A problem counts when the last fixture it names is an appended one. For example, with 10
    // fixtures in the rig, the problem is listed if that index is 10 or more.
    for (const rig::Problem& problem : view.problems)
        if (problem.fixtures.back() >= rig_.fixtures.size())
            found << platform::textFromBytes(problem.text);
    // With no such problem the label is emptied, so no heading is shown alone.
    problems->setText(found.isEmpty() ? QString() : QStringLiteral("Once added:\n") + found.join('\n'));
}

}  // namespace window

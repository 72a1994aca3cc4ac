/*
 * The dialog walks a list of rig rows one at a time, lighting each placed fixture through a
 * DmxLine and writing Seen or Fault results back into the RigModel. start() collects the universes
 * of the placed fixtures and asks before any DMX is sent, then opens the line. Only when the line
 * reports that every universe is present does showFixture(0) move current_ off -1 and make the
 * step buttons usable. showFixture works out highlight values, darkens the universe lit before
 * when the new fixture is elsewhere, sends the new frame and rewrites the labels. Buttons and keys
 * lead to the same next, previous, markSeen and markFault methods, and each of these does nothing
 * while current_ is -1.
 */
#include "window/rig/patch_check_dialog.h"

#include "fixtures/highlight.h"
#include "fixtures/highlight_frame.h"
#include "platform/application.h"
#include "platform/byte_text.h"
#include "rig/fixture_profile.h"
#include "rig/type_choice_file.h"
#include "window/rig/raise_channels_dialog.h"
#include "window/rig/rig_model.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <set>

namespace window {
namespace {

constexpr int kFixtureFontScale = 2;  // the fixture's line, for reading from across a stage

// Builds an English list: {1} gives "1", {2,4,7} gives "2, 4 and 7", and an empty vector gives an
// empty string.
QString joinedNumbers(const std::vector<unsigned>& numbers)
{
    QStringList texts;
    for (const unsigned n : numbers)
        texts << QString::number(n);
    // With fewer than two numbers no "and" is needed, and an empty list joins to "".
    if (texts.size() < 2)
        return texts.join(QString());
    // takeLast removes the final number so that the rest join with commas: {2,4,7} becomes "2, 4"
    // plus " and 7".
    const QString last = texts.takeLast();
    return texts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// "channels 1, 3 and 5" of values, the channels given a value, counted from 1.
QString channelsText(const std::vector<std::uint8_t>& values)
{
    std::vector<unsigned> raised;
    // Index i holds channel i+1, and a zero value means not raised, so values {0,255,0,128} give
    // "channels 2 and 4".
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != 0)
            raised.push_back(static_cast<unsigned>(i) + 1);
    return (raised.size() == 1 ? QStringLiteral("channel ") : QStringLiteral("channels ")) + joinedNumbers(raised);
}

}  // namespace

// Builds the widgets and sends no DMX; current_ stays -1 until start() opens the line, so
// updateControls at the end disables every step button.
PatchCheckDialog::PatchCheckDialog(
    RigModel& model, std::vector<int> rows, PatchCheckEnvironment environment, QWidget* parent)
    : QDialog(parent), model_(model), rows_(std::move(rows)), environment_(std::move(environment))
{
    setWindowTitle(QStringLiteral("Check patch"));
    fixtureLine = new QLabel(this);
    QFont big = fixtureLine->font();
    big.setPointSizeF(big.pointSizeF() * kFixtureFontScale);
    big.setBold(true);
    fixtureLine->setFont(big);
    // Shows the count of rows to check until the first fixture replaces it.
    fixtureLine->setText(rows_.size() == 1 ? QStringLiteral("1 fixture to check")
                                           : QStringLiteral("%1 fixtures to check").arg(rows_.size()));
    detailLine = new QLabel(this);
    detailLine->setWordWrap(true);
    summaryLine = new QLabel(this);
    statusLine = new QLabel(this);
    statusLine->setWordWrap(true);
    auto* keys = new QLabel(
        QStringLiteral("Space or Down: next   Up: previous   Enter: seen   F: fault   Escape: end the check"), this);

    const auto button = [this](const char* text, const char* tip, std::function<void()> action) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setToolTip(QString::fromUtf8(tip));
        // The keys belong to the check, never to a button that has the focus.
        b->setFocusPolicy(Qt::NoFocus);
        // No button becomes the dialog's default, so Enter reaches keyPressEvent and marks "seen"
        // there.
        b->setAutoDefault(false);
        // Clicks run their action through platform::guarded, the same path keyPressEvent uses for
        // keys.
        connect(b, &QPushButton::clicked, this, [action = std::move(action)] { platform::guarded(action); });
        return b;
    };
    previousButton = button("Previous", "The fixture before (Up)", [this] { previous(); });
    nextButton = button("Next", "The next fixture (Space or Down)", [this] { next(); });
    seenButton = button("Seen", "The right unit lit: mark it seen and go on (Enter)", [this] { markSeen(); });
    faultButton = button("Fault…", "Mark a fault, with a note, and go on (F)", [this] { markFault(); });
    // reject() passes through done(), which drops the line.
    endButton = button("End", "End the check: the universes get back what they held (Escape)", [this] { reject(); });
    raiseButton = button("Choose channels to raise…",
        "Choose which channels of this fixture's type to raise, for every fixture of the type without a definition",
        [this] { chooseRaisedChannels(); });
    // Stays hidden until showFixture finds a fixture whose values come from chosen channels while
    // a raised channels file is set.
    raiseButton->hide();

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {previousButton, nextButton, seenButton, faultButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(endButton);
    auto* layout = new QVBoxLayout(this);
    auto* detail = new QHBoxLayout;
    detail->addWidget(detailLine, 1);
    detail->addWidget(raiseButton, 0, Qt::AlignBottom);
    layout->addWidget(fixtureLine);
    layout->addLayout(detail);
    layout->addWidget(summaryLine);
    layout->addWidget(keys);
    layout->addLayout(buttons);
    layout->addWidget(statusLine);
    setMinimumWidth(560);
    // With no file path raised_ stays empty and the raise button is never shown.
    if (!environment_.raisedChannelsFile.empty()) {
        rig::RaisedChannelsFile loaded = rig::loadRaisedChannels(environment_.raisedChannelsFile);
        raised_ = std::move(loaded.raised);
        // Each problem gets its own line, prefixed with the file path; they are kept in
        // fileProblems_ so that start() can put them back once the connection succeeds.
        for (const std::string& problem : loaded.problems)
            fileProblems_ += (fileProblems_.isEmpty() ? QString() : QStringLiteral("\n"))
                + QString::fromStdString(environment_.raisedChannelsFile.string() + ": " + problem);
        statusLine->setText(fileProblems_);
    }
    updateControls();
}

PatchCheckDialog::~PatchCheckDialog() = default;

// Gives "universe 2" for one entry and "universes 1, 2 and 4" for several.
QString PatchCheckDialog::universesText(const std::vector<unsigned>& universes) const
{
    return (universes.size() == 1 ? QStringLiteral("universe ") : QStringLiteral("universes "))
        + joinedNumbers(universes);
}

// Returns false only when the crew declines; every other outcome, including having nothing to
// light, returns true.
bool PatchCheckDialog::start()
{
    // The set removes duplicates and sorts, so fixtures on universes 3, 1 and 3 drive universes 1
    // and 3.
    std::set<unsigned> driven;
    for (const int row : rows_) {
        const rig::FixtureView& view = model_.view().fixtures.at(static_cast<std::size_t>(row));
        if (view.placed)
            driven.insert(static_cast<unsigned>(model_.rig().fixtures.at(static_cast<std::size_t>(row)).universe));
    }
    const std::vector<unsigned> universes(driven.begin(), driven.end());
    // With no placed fixture the line never opens, current_ stays -1 and every step stays
    // disabled.
    if (universes.empty()) {
        statusLine->setText(QStringLiteral("No fixture of the check is placed: there is nothing to light."));
        return true;
    }
    const QString question = QStringLiteral(
        "The check drives %1 through OLA, one fixture after the other: fixtures will move and light up.\n\n"
        "Start the check?")
                                 .arg(universesText(universes));
    // An injected askStart replaces the question box; the box is parented to the dialog's parent.
    const bool go = environment_.askStart ? environment_.askStart(this, question)
                                          : QMessageBox::question(parentWidget(), windowTitle(), question)
            == QMessageBox::Yes;
    if (!go)
        return false;
    statusLine->setText(QStringLiteral("Connecting to OLA…"));
    // The line is created only after consent, so nothing reaches a universe before the question is
    // answered.
    line_ = std::make_unique<DmxLine>(environment_.makeOutput);
    line_->onFailure = [this](const QString& failure) { statusLine->setText(failure); };
    // A failure is reported before missing universes; only with every universe present does the
    // first fixture show.
    line_->open(universes, [this](const std::vector<unsigned>& missing, const QString& failure) {
        if (!failure.isEmpty()) {
            statusLine->setText(failure + QStringLiteral("; nothing was sent."));
        } else if (!missing.empty()) {
            // Missing universes {2,5} give "OLA has no universes 2 and 5: … Patch a port to them
            // in OLA first."
            statusLine->setText(QStringLiteral("OLA has no %1: nothing was sent. Patch a port to %2 in OLA first.")
                    .arg(universesText(missing), missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")));
        } else {
            // Replaces "Connecting to OLA…" with the file's problems, or clears it when there are
            // none.
            statusLine->setText(fileProblems_);
            showFixture(0);
        }
    });
    return true;
}

// Accept, End, Escape and closing all pass through here.
void PatchCheckDialog::done(int result)
{
    line_.reset();  // the universes get back what they held, and the daemon drops the connection
    // With the line gone no universe is lit, so showFixture must not try to darken one.
    litUniverse_.reset();
    QDialog::done(result);
}

void PatchCheckDialog::showFixture(int place)
{
    // Before the line opens there is nothing to send to, so current_ keeps -1.
    if (rows_.empty() || !line_)
        return;
    // The place is clamped to the rows: with 5 rows, 5 becomes 4 and -1 becomes 0, so Next on the
    // last fixture sends its frame again.
    current_ = std::clamp(place, 0, static_cast<int>(rows_.size()) - 1);
    const auto row = static_cast<std::size_t>(rows_[static_cast<std::size_t>(current_)]);
    const rig::Rig& rig = model_.rig();
    const rig::FixtureView& view = model_.view().fixtures.at(row);
    const rig::Fixture& fixture = rig.fixtures.at(row);

    fixtures::HighlightValues values;
    if (view.placed) {
        // A fixture on channels 10 to 25 has 16 channels.
        const int channels = view.lastChannel - view.firstChannel + 1;
        const std::span<const int> chosen = rig::raisedChannelsOf(raised_, fixture.type);
        // Uses the library's match for the row when there is a library and the matches reach this
        // row; otherwise it uses the overload without a match.
        values = model_.library() && row < model_.matches().size()
            ? fixtures::highlightValues(model_.matches()[row], *model_.library(), channels, chosen)
            : fixtures::highlightValues(nullptr, channels, chosen);
    }
    // The universe lit before goes dark where the new fixture is elsewhere.
    if (litUniverse_ && (!view.placed || *litUniverse_ != fixture.universe))
        line_->send(static_cast<unsigned>(*litUniverse_), fixtures::highlightFrame(rig, model_.view().fixtures, *litUniverse_, {}));
    // Cleared here so that it names only a universe this call lights; on the same universe the new
    // frame replaces the old one, whose fixture is no longer in the lit list.
    litUniverse_.reset();
    if (view.placed) {
        // The lit list holds just this fixture; highlightFrame gets the universe's other fixtures
        // from the view.
        const fixtures::LitFixture lit[] = {{row, values.values}};
        line_->send(static_cast<unsigned>(fixture.universe),
            fixtures::highlightFrame(rig, model_.view().fixtures, fixture.universe, lit));
        litUniverse_ = fixture.universe;
    }

    fixtureLine->setText(platform::textFromBytes(view.reference));
    // For example "3 of 12: " for the third of twelve rows.
    QString detail = QStringLiteral("%1 of %2: ").arg(current_ + 1).arg(rows_.size());
    if (!view.placed)
        detail += QStringLiteral("not placed: ") + platform::textFromBytes(view.notPlaced);
    else
        detail += QStringLiteral("universe %1, channels %2 to %3")
                      .arg(fixture.universe)
                      .arg(view.firstChannel)
                      .arg(std::min(view.lastChannel, rig::kLastAddress));
    // A placed fixture with no values says why, from the highlight's own text.
    if (view.placed && values.values.empty())
        detail += QStringLiteral("\nNothing to raise: ") + platform::textFromBytes(values.nothingToRaise);
    // Chosen channels can only be kept when a raised channels file is set.
    const bool choosable = values.byChosenChannels && !environment_.raisedChannelsFile.empty();
    const bool typed = rig::canBeChosenFor(fixture.type);
    // Chosen values are listed first; without them the hint depends on whether the type name can
    // take chosen channels at all.
    if (choosable && !values.values.empty())
        detail += QStringLiteral("\nRaising %1 chosen for its type.").arg(channelsText(values.values));
    else if (choosable && typed)
        detail += QStringLiteral("\nChoose its definition in the rig window's Type cell, or its channels to raise.");
    else if (choosable)
        detail += QStringLiteral("\nChoose its definition in the rig window's Type cell, or give it a type name "
                                 "(without \"=\" or a leading \";\" or \"[\") to choose its channels to raise.");
    // The button shows for any choosable fixture, but can be pressed only when its type name
    // qualifies.
    raiseButton->setVisible(choosable);
    raiseButton->setEnabled(typed);
    // A fixture marked in an earlier pass shows that result.
    if (fixture.check.result != rig::CheckResult::NotChecked)
        detail += QStringLiteral("\nMarked ") + platform::textFromBytes(rig::checkText(fixture.check));
    detailLine->setText(detail);
    updateControls();
    // The dialog grows to a longer detail's lines, and keeps its size for a shorter one.
    layout()->activate();
    // The height is measured at the current width and only ever grows.
    if (const int needed = layout()->totalHeightForWidth(width()); needed > height())
        resize(width(), needed);
}

void PatchCheckDialog::chooseRaisedChannels()
{
    // Does nothing until the line is open and a fixture is shown.
    if (current_ < 0)
        return;
    const auto row = static_cast<std::size_t>(rows_[static_cast<std::size_t>(current_)]);
    const rig::FixtureView& view = model_.view().fixtures.at(row);
    const std::string& type = model_.rig().fixtures.at(row).type;
    const int channels = view.lastChannel - view.firstChannel + 1;
    const std::span<const int> before = rig::raisedChannelsOf(raised_, type);
    RaiseChannelsDialog dialog(platform::textFromBytes(type), channels, before, this);
    // An injected runRaiseDialog replaces the modal exec().
    const int result = environment_.runRaiseDialog ? environment_.runRaiseDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    // Channels past this fixture, chosen for a larger one of the type, stay chosen.
    std::vector<int> chosen = dialog.chosen();
    // With 8 channels, before {2,12} and a choice of {3}, the result is {3,12}: 2 is replaced, 12
    // lies past this fixture.
    std::copy_if(before.begin(), before.end(), std::back_inserter(chosen), [&](int c) { return c > channels; });
    // The choice is written to the file before raised_ changes; showFixture then sends a new frame
    // with it.
    rig::saveRaisedChannels(environment_.raisedChannelsFile, type, chosen);
    raised_[rig::nameKey(type)] = std::move(chosen);
    showFixture(current_);
}

void PatchCheckDialog::next()
{
    // showFixture clamps, so on the last fixture this shows it again.
    if (current_ >= 0)
        showFixture(current_ + 1);
}

void PatchCheckDialog::previous()
{
    if (current_ >= 0)
        showFixture(current_ - 1);
}

void PatchCheckDialog::markSeen()
{
    if (current_ < 0)
        return;
    // Seen carries no note; mark() adds the time.
    mark({rig::CheckResult::Seen, {}, {}}, QStringLiteral("Mark seen"));
}

void PatchCheckDialog::markFault()
{
    if (current_ < 0)
        return;
    // The fixture line holds the shown fixture's reference.
    const QString fixture = fixtureLine->text();
    std::optional<QString> note;
    if (environment_.askFaultNote) {
        note = environment_.askFaultNote(this, fixture);
    } else {
        bool ok = false;
        const QString typed = QInputDialog::getText(
            this, QStringLiteral("Fault"), QStringLiteral("What is wrong with %1 (may stay empty):").arg(fixture),
            QLineEdit::Normal, {}, &ok);
        // Cancel leaves note empty, so nothing is marked and the check stays on this fixture.
        if (ok)
            note = typed;
    }
    if (!note)
        return;
    // One line in the rig file's cell.
    const QString line = note->simplified();
    // simplified() collapses line breaks and runs of spaces, so "  lamp\n dead " becomes "lamp
    // dead".
    mark({rig::CheckResult::Fault, {}, line.toStdString()}, QStringLiteral("Mark fault"));
}

// Marks a copy of the fixture with the check and the local time to the minute, hands it to the
// model under the step's name, then moves on, or on the last row shows it again so that its
// "Marked" line appears.
void PatchCheckDialog::mark(const rig::FixtureCheck& check, const QString& step)
{
    const int row = rows_[static_cast<std::size_t>(current_)];
    rig::Fixture fixture = model_.rig().fixtures.at(static_cast<std::size_t>(row));
    fixture.check = check;
    fixture.check.time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
    model_.changeFixtures({{row, std::move(fixture)}}, step);
    if (current_ + 1 < static_cast<int>(rows_.size()))
        next();
    else
        showFixture(current_);
}

// Previous is off on the first row and Next on the last; Seen and Fault need only an open line.
// The summary covers the whole rig, not only the rows checked.
void PatchCheckDialog::updateControls()
{
    const bool open = current_ >= 0;
    previousButton->setEnabled(open && current_ > 0);
    nextButton->setEnabled(open && current_ + 1 < static_cast<int>(rows_.size()));
    seenButton->setEnabled(open);
    faultButton->setEnabled(open);
    summaryLine->setText(QString::fromStdString(rig::checkSummary(model_.rig().fixtures)));
}

// Maps the check's keys to actions; any other key, Escape included, goes to QDialog.
void PatchCheckDialog::keyPressEvent(QKeyEvent* event)
{
    const std::function<void()> action = [&]() -> std::function<void()> {
        switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Down:
            return [this] { next(); };
        case Qt::Key_Up:
            return [this] { previous(); };
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return [this] { markSeen(); };
        case Qt::Key_F:
            return [this] { markFault(); };
        default:
            return {};
        }
    }();
    if (!action) {
        QDialog::keyPressEvent(event);  // Escape ends the check
        return;
    }
    // Accepted here so the key goes no further than the dialog.
    event->accept();
    platform::guarded(action);
}

}  // namespace window

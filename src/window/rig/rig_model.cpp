/*
 * Serves the rig as a Qt table model with undo: fixture rows come first, then one row per
 * unreadable kept row of the file, mapped through unread_ to its place in keptRows. Every user
 * change is pushed to history_ as a Step holding a redo and an undo closure. Those closures call
 * insertFixtures, takeFixtures, swapFixtures, setKeptRows or mendInto, which change rig_ and
 * signal the views. After any change to the rig, profiles, colours or library, changed() rebuilds
 * matches_, defined_, view_, unread_ and problemsOfFixture_, and data() reads only these. Typed
 * text goes through edited(), which applies the file's field rules and a range check and reports
 * any refusal through onRefused.
 */
#include "window/rig/rig_model.h"

#include "platform/byte_text.h"
#include "rig/rig_file.h"
#include "types/counted.h"

#include <QBrush>
#include <QFont>

#include <algorithm>
#include <array>
#include <memory>
#include <tuple>
#include <variant>

namespace window {

namespace {

// Indexed by Column, so its order must follow the enum's; headerData and the step texts both read
// it.
const char* const kHeadings[RigModel::Count] = {"Fixture", "Name", "Type", "Universe", "Address", "Channels", "Mode",
    "Position", "Colour", "RDM UID", "Profile", "Definition", "Problems", "Check"};

// The rig file's column behind each column of the table before Definition, which are the editable ones.
constexpr std::array<rig::Column, RigModel::Definition> kFileColumns{rig::Column::Number, rig::Column::Name,
    rig::Column::Type, rig::Column::Universe, rig::Column::Address, rig::Column::Footprint, rig::Column::Mode,
    rig::Column::Position, rig::Column::Colour, rig::Column::RdmUid, rig::Column::Profile};

// Grey for a Profile cell whose text comes from the type or the default; in data() the problem red
// takes precedence over it.
const QColor kInheritedText(110, 110, 110);
// Pale red behind every cell of an unread row.
const QColor kUnreadBackground(255, 240, 240);

// The places in kept of the rows that could not be read.
std::vector<std::size_t> unreadOf(const std::vector<rig::KeptRow>& kept)
{
    // A kept row with an empty why gets no table row; only the places of rows with a reason are
    // collected.
    std::vector<std::size_t> unread;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (!kept[i].why.empty())
            unread.push_back(i);
    return unread;
}

// What the table shows of kept rows: the unread ones, without where they stand among the fixtures.
std::vector<std::tuple<std::string, std::size_t, std::string>> shownOf(const std::vector<rig::KeptRow>& kept)
{
    // setKeptRows compares these tuples for two lists to learn whether the table's unread rows
    // would look any different; beforeFixture is left out, so a change of place alone leaves the
    // rows untouched.
    std::vector<std::tuple<std::string, std::size_t, std::string>> shown;
    for (const std::size_t i : unreadOf(kept))
        shown.emplace_back(kept[i].text, kept[i].line, kept[i].why);
    return shown;
}

// What a refused cell takes, for its column; the typed text follows in quotes.
QString refusalText(int column, const QString& typed)
{
    // The wording is chosen by column, and the typed text is quoted untrimmed: typing 600 under
    // Address gives: The address takes 45, 2.045 or 2/45, from 1 to 512, not "600".
    const char* takes = column == RigModel::Universe ? "The universe takes a whole number from 1 to 63999"
        : column == RigModel::Address                ? "The address takes 45, 2.045 or 2/45, from 1 to 512"
        : column == RigModel::Channels               ? "Channels take a whole number from 0 to 512"
                                                     : "The colour is written #RRGGBB";
    return QStringLiteral("%1, not \"%2\"").arg(QString::fromLatin1(takes), typed);
}

// Checks the values readField accepted against the rig's limits. An address counts as in range
// only when the universe is in range too. A fixture with no footprint passes the Channels check.
bool inRange(int column, const rig::Fixture& f)
{
    const bool universe = f.universe >= rig::kFirstUniverse && f.universe <= rig::kLastUniverse;
    switch (column) {
    case RigModel::Universe:
        return universe;
    case RigModel::Address:
        return universe && f.address >= rig::kFirstAddress && f.address <= rig::kLastAddress;
    case RigModel::Channels:
        return !f.footprint || (*f.footprint >= 0 && *f.footprint <= rig::kMaxFootprint);
    default:
        return true;
    }
}

}  // namespace

// One undoable change: redo and undo each put the rig into the other's state.
class RigModel::Step : public QUndoCommand {
public:
    // QUndoStack::push calls redo at once, so pushing a Step is what applies its change.
    Step(const QString& text, std::function<void()> redo, std::function<void()> undo)
        : QUndoCommand(text), redo_(std::move(redo)), undo_(std::move(undo))
    {
    }
    void redo() override { redo_(); }
    void undo() override { undo_(); }

private:
    std::function<void()> redo_;
    std::function<void()> undo_;
};

// changed() sizes the derived tables for the empty rig, so data() and problemsOf() can index them
// before any rig is set.
RigModel::RigModel(QObject* parent) : QAbstractTableModel(parent)
{
    changed();
    // A step has moved the history when its index changes, so that modified() is then up to date.
    connect(&history_, &QUndoStack::indexChanged, this, [this] { notify(); });
}

RigModel::~RigModel()
{
    // The history says nothing more to a window being destroyed.
    QObject::disconnect(&history_, nullptr, nullptr, nullptr);
}

// Does nothing when onChanged is unset.
void RigModel::notify()
{
    if (onChanged)
        onChanged();
}

// The reset brackets the swap so views drop every index, and changed() runs inside it so data() is
// consistent when they read again. The history is cleared because its steps capture rows and
// fixtures of the old rig.
void RigModel::setRig(rig::Rig rig)
{
    beginResetModel();
    rig_ = std::move(rig);
    changed();
    history_.clear();  // tells the window, which then reads the new rig's view
    endResetModel();
    notify();
}

// The rows stay as they are and only their texts and problems change, so one dataChanged over
// every cell is enough. With no rows, index(-1, …) would be invalid, which is why the row count is
// checked first.
void RigModel::setProfiles(std::vector<rig::DipProfile> profiles)
{
    profiles_ = std::move(profiles);
    changed();
    notify();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, Count - 1));
}

// Same rows as before; every cell is redrawn, as in setProfiles.
void RigModel::setChosenColours(rig::ChosenColours chosen)
{
    chosenColours_ = std::move(chosen);
    changed();
    notify();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, Count - 1));
}

// The pointer is stored as is and never owned; every cell is redrawn, as in setProfiles.
void RigModel::setLibrary(fixtures::Library* library)
{
    library_ = library;
    changed();
    notify();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, Count - 1));
}

// Copies the row's fixture and sets four fields from the hit's definition and mode; at() throws on
// a row or mode out of range. No step is made when the fixture already holds these values.
void RigModel::chooseDefinition(int row, const fixtures::Hit& hit)
{
    rig::Fixture f = rig_.fixtures.at(static_cast<std::size_t>(row));
    const fixtures::Mode& mode = hit.definition->modes.at(hit.mode);
    f.maker = hit.definition->maker;
    f.type = hit.definition->model;
    f.mode = mode.name;
    f.footprint = mode.footprint;
    changeFixtures({{row, std::move(f)}}, QStringLiteral("Choose the definition of row %1").arg(row + 1));
}

// resetClean leaves no index as clean, so undoing back never clears modified(); setClean marks the
// present index as matching the file.
void RigModel::setModified(bool modified)
{
    if (modified)
        history_.resetClean();
    else
        history_.setClean();
    notify();
}

// Each new fixture takes the next row after the rig's present end: with 5 fixtures, three added
// fixtures go to rows 5, 6 and 7, and undo takes back exactly those rows. Both closures capture by
// value, so a redo after an undo inserts the same fixtures again.
void RigModel::addFixtures(const std::vector<rig::Fixture>& fixtures)
{
    if (fixtures.empty())
        return;
    std::vector<std::pair<int, rig::Fixture>> rows;
    std::vector<int> at;
    for (const rig::Fixture& fixture : fixtures) {
        at.push_back(fixtureRows() + static_cast<int>(rows.size()));
        rows.emplace_back(at.back(), fixture);
    }
    history_.push(new Step(
        QStringLiteral("Add %1").arg(QString::fromStdString(types::counted(fixtures.size(), "fixture", "fixtures"))),
        [this, rows] { insertFixtures(rows); }, [this, at] { takeFixtures(at); }));
}

// Rows are sorted, made unique and kept only if in range. Fixture rows come before unread rows, so
// lower_bound at fixtureRows() splits the two kinds: with 4 fixtures, {5, 1, 3} gives fixtures {1,
// 3} and unread {5}.
void RigModel::removeRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [&](int row) { return row < 0 || row >= rowCount(); });
    if (rows.empty())
        return;
    const auto firstUnread = std::lower_bound(rows.begin(), rows.end(), fixtureRows());
    const std::vector<int> fixtures(rows.begin(), firstUnread);
    const std::vector<int> unread(firstUnread, rows.end());
    QStringList what;
    if (!fixtures.empty())
        what << QString::fromStdString(types::counted(fixtures.size(), "fixture", "fixtures"));
    if (!unread.empty())
        what << QString::fromStdString(types::counted(unread.size(), "unread row", "unread rows"));
    // Shared by both closures: redo fills it with the fixtures it takes and their rows, and undo
    // reinserts them from it, so every redo takes them afresh.
    auto removed = std::make_shared<std::vector<std::pair<int, rig::Fixture>>>();
    // The unread rows go first, while their table rows are as given.
    history_.push(new Step(
        QStringLiteral("Remove %1").arg(what.join(QStringLiteral(" and "))),
        [this, fixtures, unread, removed] {
            takeUnreadRows(unread);
            *removed = takeFixtures(fixtures);
        },
        [this, removed, kept = rig_.file.keptRows] {
            // Fixtures go back first, then the kept rows as they stood when the step was made,
            // which restores the beforeFixture values that takeFixtures lowered.
            insertFixtures(*removed);
            setKeptRows(kept);
        }));
}

// Changes equal to the present fixture are dropped, so an edit that writes the same text adds no
// step. Redo and undo share one list, which swapFixtures swaps with the rig.
void RigModel::changeFixtures(std::vector<std::pair<int, rig::Fixture>> fixtures, const QString& text)
{
    std::erase_if(fixtures, [&](const std::pair<int, rig::Fixture>& change) {
        return rig_.fixtures.at(static_cast<std::size_t>(change.first)) == change.second;
    });
    if (fixtures.empty())
        return;
    auto held = std::make_shared<std::vector<std::pair<int, rig::Fixture>>>(std::move(fixtures));
    history_.push(new Step(
        text, [this, held] { swapFixtures(*held); }, [this, held] { swapFixtures(*held); }));
}

// Cells are read into copies first, and the first refused cell returns before changeFixtures, so
// nothing of a failed paste is applied. Pasting "a\tb\nc\td\n" at row 2, Address sets Address and
// Channels on rows 2 and 3; the trailing line end adds no third row.
bool RigModel::paste(const QModelIndex& at, const QString& cells)
{
    if (!(flags(at) & Qt::ItemIsEditable))
        return false;
    if (unreadRow(at.row())) {
        if (onRefused)
            onRefused(at, QStringLiteral("A row that could not be read is mended a cell at a time, not pasted into"));
        return false;
    }
    QStringList lines = cells.split('\n');
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();  // the line end after the last row
    std::vector<std::pair<int, rig::Fixture>> fixtures;
    // Rows past the last fixture are dropped, so a paste never reaches the unread rows below.
    for (int r = 0; r < lines.size() && at.row() + r < fixtureRows(); ++r) {
        QString line = lines[r];
        if (line.endsWith('\r'))
            line.chop(1);
        const int row = at.row() + r;
        fixtures.emplace_back(row, rig_.fixtures[static_cast<std::size_t>(row)]);
        const QStringList values = line.split('\t');
        // Columns from Definition on are not file fields and are dropped.
        for (int c = 0; c < values.size() && at.column() + c < Definition; ++c) {
            // Each cell is read against the fixture as the earlier cells of the same line left it.
            std::optional<rig::Fixture> next = edited(fixtures.back().second, index(row, at.column() + c), values[c]);
            if (!next)
                return false;
            fixtures.back().second = std::move(*next);
        }
    }
    changeFixtures(std::move(fixtures), QStringLiteral("Paste"));
    return true;
}

// problemsOfFixture_ holds indexes into view_.problems; at() throws for a row that is not a
// fixture.
QStringList RigModel::problemsOf(int row) const
{
    QStringList texts;
    for (const std::size_t p : problemsOfFixture_.at(static_cast<std::size_t>(row)))
        texts << platform::textFromBytes(view_.problems[p].text);
    return texts;
}

// Rows from fixtureRows() on map through unread_ into keptRows: with 3 fixtures, table row 4 shows
// keptRows[unread_[1]].
const rig::KeptRow* RigModel::unreadRow(int row) const
{
    if (row < fixtureRows() || row >= rowCount())
        return nullptr;
    return &rig_.file.keptRows[unread_[static_cast<std::size_t>(row - fixtureRows())]];
}

int RigModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fixtureRows() + static_cast<int>(unread_.size());
}

int RigModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count;
}

// Unread rows are answered by unreadData. For a fixture, any problem turns the whole row red, and
// an empty Profile cell shows, in grey italics, the profile the view put in force.
QVariant RigModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    if (const rig::KeptRow* unread = unreadRow(index.row()))
        return unreadData(*unread, column, role);
    const auto row = static_cast<std::size_t>(index.row());
    const rig::Fixture& f = rig_.fixtures.at(row);
    const bool hasProblem = !problemsOfFixture_[row].empty();
    const bool inherited = column == Profile && f.profile.empty();
    switch (role) {
    case Qt::ForegroundRole:
        return hasProblem ? QBrush(kProblemText) : inherited ? QBrush(kInheritedText) : QVariant();
    case Qt::FontRole:
        if (!inherited)
            return {};
        {
            QFont font;
            font.setItalic(true);
            return font;
        }
    case kProfileInheritedRole:
        return inherited;
    case Qt::DecorationRole:
        if (column != Colour)
            return {};
    {
        // The swatch is the colour the view worked out for the fixture.
        const types::Rgb c = view_.fixtures[row].colour;
        return QColor(c.red, c.green, c.blue);
    }
    case Qt::ToolTipRole:
        if (column == Problems && hasProblem)
            return problemsOf(index.row()).join('\n');
        if (inherited)
            return QStringLiteral("The profile in force: the cell is empty, so the fixture takes its type's "
                                  "profile, or the program's own \"10-way\"");
        return {};
    case Qt::DisplayRole:
        if (column == Problems)
            return problemsOf(index.row()).join(QStringLiteral("; "));
        if (column == Definition)
            return row < matches_.size() ? platform::textFromBytes(fixtures::matchText(matches_[row])) : QString();
        if (column == Check)
            return platform::textFromBytes(rig::checkText(f.check));
        if (inherited) {
            const rig::FixtureView& inForce = view_.fixtures[row];
            // Shows the in-force profile's name and where it came from, as NAME (by type) or NAME
            // (default).
            return QStringLiteral("%1 (%2)").arg(platform::textFromBytes(inForce.profile->name),
                inForce.profileFrom == rig::ProfileSource::Type ? QStringLiteral("by type") : QStringLiteral("default"));
        }
        // The remaining display columns show the same text the editor is given.
        [[fallthrough]];
    case Qt::EditRole:
        // Texts, numbers included: a cell is edited as text, read by the file's rule.
        if (column >= Definition)
            return {};
        // kFileColumns turns the table column into the file's column; only columns before
        // Definition get this far.
        return platform::textFromBytes(rig::fieldText(f, kFileColumns[static_cast<std::size_t>(column)]));
    default:
        return {};
    }
}

// Every cell of an unread row gets the problem colour and background; its text is the row's field
// from the file, or its reason under Problems.
QVariant RigModel::unreadData(const rig::KeptRow& unread, int column, int role) const
{
    const QString problem = platform::textFromBytes(rig::rowProblemText({unread.line, unread.why}));
    switch (role) {
    case Qt::ForegroundRole:
        return QBrush(kProblemText);
    case Qt::BackgroundRole:
        return QBrush(kUnreadBackground);
    case kUnreadRowRole:
        return true;
    case Qt::ToolTipRole:
        return (column == Problems ? problem + '\n' : QString())
            + QStringLiteral("This row of the file could not be read. Mend its cells to make it a fixture, or "
                             "remove it; until then it is saved as it was.");
    case Qt::DisplayRole:
        if (column == Problems)
            return problem;
        [[fallthrough]];
    case Qt::EditRole:
        if (column >= Definition)  // the columns the file has no field for
            return {};
        return platform::textFromBytes(
            rig::keptRowField(rig_.file, unread, kFileColumns[static_cast<std::size_t>(column)]));
    default:
        return {};
    }
}

QVariant RigModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical) {
        // A fixture's place in the rig; an unread row is no fixture, and goes by its line in the file.
        if (const rig::KeptRow* unread = unreadRow(section))
            return QStringLiteral("Line %1").arg(unread->line);
        // Fixtures are numbered from 1 in rig order.
        return section + 1;
    }
    return section >= 0 && section < Count ? QString::fromLatin1(kHeadings[section]) : QVariant();
}

// Definition, Problems and Check are never editable. An unread row's cell is editable only where
// its file has that column, since mending writes into the row's own fields.
Qt::ItemFlags RigModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() >= Definition)
        return flags;
    // An unread row's cells are the file's fields: a column the file lacks has none.
    if (unreadRow(index.row())
        && !rig::fileHasColumn(rig_.file, kFileColumns[static_cast<std::size_t>(index.column())]))
        return flags;
    return flags | Qt::ItemIsEditable;
}

// Reads the trimmed text into f by the file's rule, then checks the range; either failure passes
// the untrimmed text to onRefused. f arrives by value, so the caller's fixture is untouched.
std::optional<rig::Fixture> RigModel::edited(rig::Fixture f, const QModelIndex& cell, const QString& typed)
{
    const int column = cell.column();
    const std::optional<std::string> why
        = rig::readField(f, kFileColumns[static_cast<std::size_t>(column)], typed.trimmed().toStdString());
    if (why || !inRange(column, f)) {
        if (onRefused)
            onRefused(cell, refusalText(column, typed));
        return std::nullopt;
    }
    if (column == Type)
        f.maker.clear();  // a type typed by hand names its maker itself, or none
    return f;
}

// Unread rows go to mendRow. A fixture's edit becomes one step named by column and 1-based row,
// such as "Edit Address of row 3".
bool RigModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (unreadRow(index.row()))
        return mendRow(index, value.toString());
    std::optional<rig::Fixture> f
        = edited(rig_.fixtures.at(static_cast<std::size_t>(index.row())), index, value.toString());
    if (!f)
        return false;
    changeFixtures({{index.row(), std::move(*f)}},
        QStringLiteral("Edit %1 of row %2").arg(QString::fromLatin1(kHeadings[index.column()])).arg(index.row() + 1));
    return true;
}

// The empty fixture is only a scratch target. mendKeptRow then returns either a fixture, once the
// row reads, or the kept row with the field rewritten.
bool RigModel::mendRow(const QModelIndex& cell, const QString& typed)
{
    // A text a fixture's cell refuses is refused here too.
    if (!edited(rig::Fixture{}, cell, typed))
        return false;
    const std::size_t kept = unread_[static_cast<std::size_t>(cell.row() - fixtureRows())];
    const rig::KeptRow& was = rig_.file.keptRows[kept];
    const QString text
        = QStringLiteral("Edit %1 of line %2").arg(QString::fromLatin1(kHeadings[cell.column()])).arg(was.line);
    std::variant<rig::Fixture, rig::KeptRow> mended = rig::mendKeptRow(
        rig_.file, was, kFileColumns[static_cast<std::size_t>(cell.column())], typed.trimmed().toStdString());

    if (auto* still = std::get_if<rig::KeptRow>(&mended)) {
        // Text that leaves the row as it was makes no step but still counts as accepted.
        if (*still == was)
            return true;
        auto held = std::make_shared<rig::KeptRow>(std::move(*still));
        // Redo and undo are the same swap of held with the kept row at place kept; the table row
        // is looked up again from unread_ on each run.
        const auto swap = [this, kept, held] {
            std::swap(rig_.file.keptRows[kept], *held);
            const int row = fixtureRows()
                + static_cast<int>(std::find(unread_.begin(), unread_.end(), kept) - unread_.begin());
            emit dataChanged(index(row, 0), index(row, Count - 1));
        };
        history_.push(new Step(text, swap, swap));
        return true;
    }

    // The fixture stands where the row stood in the file: the kept rows after it now follow it.
    const std::vector<rig::KeptRow> before = rig_.file.keptRows;
    // The kept rows after the mended one now stand one fixture later, because the new fixture is
    // inserted before them: a row whose beforeFixture is 3 becomes 4.
    std::vector<rig::KeptRow> after = before;
    for (std::size_t i = kept + 1; i < after.size(); ++i)
        ++after[i].beforeFixture;
    after.erase(after.begin() + static_cast<std::ptrdiff_t>(kept));
    // beforeFixture is the index of the fixture the row stood before, so the new fixture takes
    // that rig row, keeping file order. The value is capped at the rig's size.
    const int at = std::min(static_cast<int>(was.beforeFixture), fixtureRows());
    const int row = cell.row();
    auto fixture = std::make_shared<rig::Fixture>(std::get<rig::Fixture>(std::move(mended)));
    history_.push(new Step(
        text,
        [this, row, at, fixture, after] { mendInto(row, at, *fixture, after); },
        [this, at, before] {
            takeFixtures({at});
            setKeptRows(before);
        }));
    return true;
}

void RigModel::mendInto(int row, int at, const rig::Fixture& fixture, std::vector<rig::KeptRow> kept)
{
    // The table keeps its number of rows: one change of its layout, so that
    // the editor that made the change stays with its row until it closes.
    std::vector<int> newRowOf(static_cast<std::size_t>(rowCount()));
    for (int r = 0; r < rowCount(); ++r)
        newRowOf[static_cast<std::size_t>(r)] = r == row ? at : r >= at && r < row ? r + 1 : r;
    relayout(newRowOf, [&] {
        rig_.fixtures.insert(rig_.fixtures.begin() + at, fixture);
        rig_.file.keptRows = std::move(kept);
    });
}

// When the shown rows would be the same, the data is swapped with no signal at all. Otherwise
// every unread row is removed and the new ones are inserted, and views treat them as fresh rows.
void RigModel::setKeptRows(std::vector<rig::KeptRow> kept)
{
    if (shownOf(kept) == shownOf(rig_.file.keptRows)) {
        rig_.file.keptRows = std::move(kept);
        return;
    }
    const int first = fixtureRows();
    if (!unread_.empty()) {
        beginRemoveRows({}, first, first + static_cast<int>(unread_.size()) - 1);
        unread_.clear();
        endRemoveRows();
    }
    rig_.file.keptRows = std::move(kept);
    std::vector<std::size_t> unread = unreadOf(rig_.file.keptRows);
    if (!unread.empty()) {
        beginInsertRows({}, first, first + static_cast<int>(unread.size()) - 1);
        unread_ = std::move(unread);
        endInsertRows();
    }
}

// Within each run, stable_partition keeps the readable kept rows that lie between the run's first
// and last places and erases the unread ones. Removing a later run never moves an earlier run's
// table rows or keptRows places, so at() stays valid. With 6 fixtures, rows 7, 8 and 10 are
// removed as {10} and then {7, 8}.
void RigModel::takeUnreadRows(const std::vector<int>& rows)
{
    // Each run of neighbouring rows goes at once, the last run first, so that
    // removing every unread row takes one pass over the kept rows.
    std::vector<rig::KeptRow>& kept = rig_.file.keptRows;
    for (std::size_t end = rows.size(); end > 0;) {
        std::size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] + 1 == rows[begin])
            --begin;
        // Maps an entry of rows to its place in keptRows through unread_ as it stands now.
        const auto at = [&](std::size_t i) { return unread_[static_cast<std::size_t>(rows[i] - fixtureRows())]; };
        const std::size_t first = at(begin);
        const std::size_t last = at(end - 1);
        beginRemoveRows({}, rows[begin], rows[end - 1]);
        // The blank lines between the run's rows stay.
        const auto stay = std::stable_partition(kept.begin() + static_cast<std::ptrdiff_t>(first),
            kept.begin() + static_cast<std::ptrdiff_t>(last) + 1, [](const rig::KeptRow& row) { return row.why.empty(); });
        kept.erase(stay, kept.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        // Rebuilt before endRemoveRows, so the views and the next run's at() see the shortened
        // list.
        unread_ = unreadOf(kept);
        endRemoveRows();
        end = begin;
    }
}

void RigModel::swapFixtures(std::vector<std::pair<int, rig::Fixture>>& fixtures)
{
    // Each swap leaves the displaced fixture in the list, ready for the opposite step; that is why
    // redo and undo can run the same call.
    for (auto& [row, fixture] : fixtures)
        std::swap(rig_.fixtures.at(static_cast<std::size_t>(row)), fixture);
    changed();
    // A change may add or clear problems on any row.
    emit dataChanged(index(0, 0), index(rowCount() - 1, Count - 1));
}

// Persistent indexes are captured before change and remapped after it, so a view's selection,
// current cell and open editor follow their rows. An index whose row maps to -1 becomes invalid.
// changed() runs inside, so rowCount() and data() already match the new rig when layoutChanged
// goes out.
void RigModel::relayout(const std::vector<int>& newRowOf, const std::function<void()>& change)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList from = persistentIndexList();
    change();
    changed();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& was : from) {
        const int row = newRowOf.at(static_cast<std::size_t>(was.row()));
        to << (row < 0 ? QModelIndex() : index(row, was.column()));
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Walking the new total, row numbers taken by new fixtures are skipped and the rest go in order to
// the old rows. With 3 fixtures and new ones at rows 1 and 3, old rows 0, 1 and 2 become 0, 2 and
// 4; unread rows follow after the total.
void RigModel::insertFixtures(const std::vector<std::pair<int, rig::Fixture>>& fixtures)
{
    // Each row the table had moves down past the fixtures that come before it.
    const std::size_t total = rig_.fixtures.size() + fixtures.size();
    std::vector<int> newRowOf;
    newRowOf.reserve(static_cast<std::size_t>(rowCount()));
    for (std::size_t row = 0, next = 0; row < total; ++row) {
        if (next < fixtures.size() && fixtures[next].first == static_cast<int>(row))
            ++next;
        else
            newRowOf.push_back(static_cast<int>(row));
    }
    for (std::size_t unread = 0; unread < unread_.size(); ++unread)
        newRowOf.push_back(static_cast<int>(total + unread));
    relayout(newRowOf, [&] {
        std::vector<rig::Fixture> all;
        all.reserve(total);
        auto kept = std::make_move_iterator(rig_.fixtures.begin());
        // Old fixtures are moved across in order until each new fixture's row is reached; this
        // relies on the rows ascending.
        for (const auto& [row, fixture] : fixtures) {
            while (static_cast<int>(all.size()) < row)
                all.push_back(*kept++);
            all.push_back(fixture);
        }
        all.insert(all.end(), kept, std::make_move_iterator(rig_.fixtures.end()));
        rig_.fixtures = std::move(all);
    });
}

// A taken row maps to -1, and every later row, unread rows included, moves up by the number taken
// before it: taking rows 1 and 3 of 5 maps 0, 2 and 4 to 0, 1 and 2. A kept row that stood before
// fixture 4 then stands before fixture 2.
std::vector<std::pair<int, rig::Fixture>> RigModel::takeFixtures(const std::vector<int>& rows)
{
    std::vector<int> newRowOf;
    newRowOf.reserve(static_cast<std::size_t>(rowCount()));
    for (int row = 0, gone = 0; row < rowCount(); ++row) {
        const bool goes = gone < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(gone)] == row;
        newRowOf.push_back(goes ? -1 : row - gone);
        gone += goes ? 1 : 0;
    }
    std::vector<std::pair<int, rig::Fixture>> taken;
    taken.reserve(rows.size());
    relayout(newRowOf, [&] {
        std::vector<rig::Fixture> staying;
        staying.reserve(rig_.fixtures.size() - rows.size());
        for (std::size_t i = 0, next = 0; i < rig_.fixtures.size(); ++i) {
            if (next < rows.size() && rows[next] == static_cast<int>(i))
                taken.emplace_back(rows[next++], std::move(rig_.fixtures[i]));
            else
                staying.push_back(std::move(rig_.fixtures[i]));
        }
        rig_.fixtures = std::move(staying);
        // The file's kept rows stand before the same fixture as before, or the one after it where it went.
        for (rig::KeptRow& kept : rig_.file.keptRows)
            kept.beforeFixture -= static_cast<std::size_t>(
                std::lower_bound(rows.begin(), rows.end(), static_cast<int>(kept.beforeFixture)) - rows.begin());
    });
    // Each taken fixture keeps its old row, so insertFixtures can put it back in place.
    return taken;
}

// Order matters: the matches give the defined footprints, and the view needs those. The last loop
// turns each problem's list of fixtures into, per fixture, the indexes of its problems.
void RigModel::changed()
{
    matches_ = library_ ? fixtures::matchRig(*library_, rig_) : std::vector<fixtures::Match>{};
    defined_ = fixtures::definedFootprints(matches_);
    view_ = rig::viewRig(rig_, profiles_, chosenColours_, defined_);
    unread_ = unreadOf(rig_.file.keptRows);
    problemsOfFixture_.assign(rig_.fixtures.size(), {});
    for (std::size_t p = 0; p < view_.problems.size(); ++p)
        for (const std::size_t i : view_.problems[p].fixtures)
            problemsOfFixture_[i].push_back(p);
}

}  // namespace window

#include "window/rig/rig_model.h"

#include "rig/address_text.h"
#include "rig/palette.h"
#include "types/text.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <numeric>

namespace window {

namespace {

const char* const kHeadings[RigModel::Count] = {"Fixture", "Name", "Type", "Universe", "Address", "Channels", "Mode",
    "Position", "Colour", "RDM UID", "Profile", "Problems"};

const QColor kProblemColour(200, 0, 0);

QString text(const std::string& bytes)
{
    return QString::fromUtf8(bytes);
}

QString colourText(const std::optional<types::Rgb>& colour)
{
    if (!colour)
        return {};
    return QColor(colour->red, colour->green, colour->blue).name(QColor::HexRgb).toUpper();
}

// A value of column as it sorts: numbers as numbers, texts as texts.
QVariant sortKey(const rig::Fixture& f, int column)
{
    switch (column) {
    case RigModel::Universe:
        return f.universe;
    case RigModel::Address:
        return static_cast<qlonglong>(rig::toAbsolute(f.universe, f.address));
    case RigModel::Channels:
        return f.footprint.value_or(-1);
    default:
        return {};
    }
}

}  // namespace

RigModel::RigModel(QObject* parent) : QAbstractTableModel(parent)
{
    changed();
}

void RigModel::setRig(rig::Rig rig)
{
    beginResetModel();
    rig_ = std::move(rig);
    changed();
    endResetModel();
    modified_ = false;
}

void RigModel::setProfiles(std::vector<rig::DipProfile> profiles)
{
    profiles_ = std::move(profiles);
    changed();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, Count - 1));
}

void RigModel::addFixtures(const std::vector<rig::Fixture>& fixtures)
{
    if (fixtures.empty())
        return;
    const int first = static_cast<int>(rig_.fixtures.size());
    beginInsertRows({}, first, first + static_cast<int>(fixtures.size()) - 1);
    rig_.fixtures.insert(rig_.fixtures.end(), fixtures.begin(), fixtures.end());
    modified_ = true;
    changed();
    endInsertRows();
    emit dataChanged(index(0, 0), index(rowCount() - 1, Count - 1));
}

void RigModel::removeRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (row < 0 || row >= rowCount())
            continue;
        // The problems are found again once all are gone; until then the
        // row's own entries go with it, so that every row left has its own.
        beginRemoveRows({}, row, row);
        rig_.fixtures.erase(rig_.fixtures.begin() + row);
        problemsOfFixture_.erase(problemsOfFixture_.begin() + row);
        colours_.erase(colours_.begin() + row);
        endRemoveRows();
        modified_ = true;
    }
    changed();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, Count - 1));
}

QStringList RigModel::problemsOf(int row) const
{
    QStringList texts;
    for (const std::size_t p : problemsOfFixture_.at(static_cast<std::size_t>(row)))
        texts << text(problems_[p].text);
    return texts;
}

int RigModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rig_.fixtures.size());
}

int RigModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count;
}

QVariant RigModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const rig::Fixture& f = rig_.fixtures.at(row);
    const bool hasProblem = !problemsOfFixture_[row].empty();
    if (role == Qt::ForegroundRole)
        return hasProblem ? QBrush(kProblemColour) : QVariant();
    if (role == Qt::DecorationRole && index.column() == Colour) {
        const types::Rgb c = colours_[row];
        return QColor(c.red, c.green, c.blue);
    }
    if (role == Qt::ToolTipRole && index.column() == Problems && hasProblem)
        return problemsOf(index.row()).join('\n');
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Number:
        return text(f.number);
    case Name:
        return text(f.name);
    case Type:
        return text(f.type);
    case Universe:
        return f.universe;
    case Address:
        return f.address;
    case Channels:
        return f.footprint ? QVariant(*f.footprint) : QVariant(QString());
    case Mode:
        return text(f.mode);
    case Position:
        return text(f.position);
    case Colour:
        return colourText(f.colour);
    case RdmUid:
        return text(f.rdmUid);
    case Profile:
        return text(f.profile);
    case Problems:
        return role == Qt::DisplayRole ? problemsOf(index.row()).join(QStringLiteral("; ")) : QVariant();
    }
    return {};
}

QVariant RigModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < Count ? QString::fromLatin1(kHeadings[section]) : QVariant();
}

Qt::ItemFlags RigModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return index.column() == Problems ? flags : flags | Qt::ItemIsEditable;
}

bool RigModel::refuse(const QString& reason)
{
    if (onRefused)
        onRefused(reason);
    return false;
}

bool RigModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    rig::Fixture& f = rig_.fixtures.at(static_cast<std::size_t>(index.row()));
    const QString given = value.toString().trimmed();
    const std::string bytes = given.toStdString();
    const auto number = [&](int low, int high, const char* what) -> std::optional<int> {
        const std::optional<int> n = types::parseWholeNumber(bytes);
        if (!n || *n < low || *n > high) {
            refuse(QStringLiteral("%1 takes a whole number from %2 to %3, not \"%4\"")
                       .arg(QString::fromLatin1(what))
                       .arg(low)
                       .arg(high)
                       .arg(given));
            return std::nullopt;
        }
        return n;
    };
    switch (index.column()) {
    case Number:
        f.number = bytes;
        break;
    case Name:
        f.name = bytes;
        break;
    case Type:
        f.type = bytes;
        break;
    case Universe: {
        const auto n = number(rig::kFirstUniverse, rig::kLastUniverse, "The universe");
        if (!n)
            return false;
        f.universe = *n;
        break;
    }
    case Address: {
        const auto n = number(rig::kFirstAddress, rig::kLastAddress, "The address");
        if (!n)
            return false;
        f.address = *n;
        break;
    }
    case Channels:
        if (given.isEmpty()) {
            f.footprint.reset();
        } else {
            const auto n = number(0, rig::kMaxFootprint, "Channels");
            if (!n)
                return false;
            f.footprint = *n;
        }
        break;
    case Mode:
        f.mode = bytes;
        break;
    case Position:
        f.position = bytes;
        break;
    case Colour:
        if (given.isEmpty()) {
            f.colour.reset();
        } else {
            const QColor colour(given.startsWith('#') ? given : QLatin1Char('#') + given);
            if (!colour.isValid() || given.size() > 7)
                return refuse(QStringLiteral("The colour is written #RRGGBB, not \"%1\"").arg(given));
            f.colour = types::Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                static_cast<std::uint8_t>(colour.blue())};
        }
        break;
    case RdmUid:
        f.rdmUid = bytes;
        break;
    case Profile:
        f.profile = bytes;
        break;
    default:
        return false;
    }
    modified_ = true;
    changed();
    // A change may add or clear problems on any row.
    emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, Count - 1));
    return true;
}

void RigModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= Count || rig_.fixtures.empty())
        return;
    std::vector<std::size_t> indexes(rig_.fixtures.size());
    std::iota(indexes.begin(), indexes.end(), std::size_t{0});
    const auto key = [&](std::size_t i) {
        const QVariant numeric = sortKey(rig_.fixtures[i], column);
        return numeric.isValid() ? numeric : data(this->index(static_cast<int>(i), column), Qt::DisplayRole);
    };
    std::vector<QVariant> keys;
    keys.reserve(indexes.size());
    for (const std::size_t i : indexes)
        keys.push_back(key(i));
    std::stable_sort(indexes.begin(), indexes.end(), [&](std::size_t a, std::size_t b) {
        const QPartialOrdering c = QVariant::compare(keys[a], keys[b]);
        return order == Qt::AscendingOrder ? c == QPartialOrdering::Less : c == QPartialOrdering::Greater;
    });
    emit layoutAboutToBeChanged();
    std::vector<rig::Fixture> sorted;
    sorted.reserve(indexes.size());
    for (const std::size_t i : indexes)
        sorted.push_back(std::move(rig_.fixtures[i]));
    rig_.fixtures = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    std::vector<int> newRow(indexes.size());
    for (std::size_t n = 0; n < indexes.size(); ++n)
        newRow[indexes[n]] = static_cast<int>(n);
    for (const QModelIndex& old : before)
        after << index(newRow[static_cast<std::size_t>(old.row())], old.column());
    changePersistentIndexList(before, after);
    changed();
    modified_ = true;
    emit layoutChanged();
}

void RigModel::changed()
{
    problems_ = rig::checkRig(rig_, profiles_);
    problemsOfFixture_.assign(rig_.fixtures.size(), {});
    for (std::size_t p = 0; p < problems_.size(); ++p)
        for (const std::size_t i : problems_[p].fixtures)
            problemsOfFixture_[i].push_back(p);
    colours_ = rig::fixtureColours(rig_);
    if (onChanged)
        onChanged();
}

}  // namespace window

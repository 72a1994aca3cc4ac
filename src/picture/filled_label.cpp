/*
 * Lays out a fixture's label in points (colour band, address and framed number, a row of DIP
 * switch slots with knobs, and a wrapped name) as rectangles and placed texts, then paints that
 * layout with a QPainter. fillLabel splits the room and calls placeTopLine, placeSwitches and
 * fitName in turn, each appending to the same FilledLabel; paintFilledLabel draws the result. All
 * text is measured with fonts at a 100-pixel reference size held in one static Faces, and each
 * placed text carries its own size, so painting scales the reference font to it. nameShortened
 * runs the same layout only to learn whether the name was elided.
 */
#include "picture/filled_label.h"

#include "profiles/dip_profile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace picture {

namespace {

// Texts are measured and drawn at this pixel size and scaled to their size
// in points, so that any size, not only whole ones, keeps its proportions.
constexpr double kReferenceSize = 100;

constexpr double kBandShare = 0.12;       // of the room's height
constexpr double kBandWidthShare = 0.08;  // of its width, at most
constexpr double kBandGap = 0.05;
constexpr double kTopLine = 0.32;
constexpr double kSwitchesTop = 0.35;
constexpr double kSwitchesHeight = 0.34;
constexpr double kNameTop = 0.72;
constexpr double kNumbersShare = 0.30;  // of the switches' height
// With the pitch at most the slots' height, a slot is never wider than 0.62 of its height.
constexpr double kPitchPerSlotHeight = 1.0;
constexpr double kSlotShare = 0.62;  // of the pitch
constexpr double kKnobShare = 0.38;  // of the slot's height
constexpr double kKnobInset = 0.08;  // of the slot's height above and below
constexpr double kAddressDigits = 0.78;  // the address's digits, of the top line's height
constexpr double kNumberDigits = 0.56;   // the number's digits, of the frame's height
constexpr double kAddressWidthShare = 0.55;  // of the content's width, at most
constexpr double kFramePadding = 0.16;       // of the frame's height, either side
constexpr double kFrameGap = 0.06;           // of H, between address and frame
constexpr double kLeastNumberSize = 6;       // points; smaller numbers are squeezed across instead
constexpr double kLeading = 1.15;            // line height per size
constexpr double kNameSizeStep = 0.25;
constexpr double kLineWidthSlack = 0.98;  // room for kerning the word-by-word measure misses
constexpr double kFrameLineWidth = 0.75;
constexpr double kSlotLineWidth = 0.5;
constexpr double kHatchLineWidth = 0.35;
constexpr double kHatchSpacing = 0.3;  // of the slot's width

// Hinting is off so that advances measured at the reference size scale linearly to any other size.
QFont referenceFont(bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(static_cast<int>(kReferenceSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The faces with the advances every label needs, measured once.
struct Faces {
    // The member initialisers run before this body, so regularMetrics is ready; index 0 of both
    // arrays stays empty and numbers 1 to kMaxSwitchNumber are filled.
    Faces()
    {
        for (int n = 1; n <= kMaxSwitchNumber; ++n)
            switchNumbers[static_cast<std::size_t>(n)] = QString::number(n);
        for (int n = 1; n <= kMaxSwitchNumber; ++n)
            numberAdvances[static_cast<std::size_t>(n)]
                = regularMetrics.horizontalAdvance(switchNumbers[static_cast<std::size_t>(n)]);
    }
    static constexpr int kMaxSwitchNumber = rig::kMaxSwitches;
    QFont regular = referenceFont(false);
    QFont bold = referenceFont(true);
    QFontMetricsF regularMetrics{regular};
    QFontMetricsF boldMetrics{bold};
    double space = regularMetrics.horizontalAdvance(QLatin1Char(' '));
    QString on = QStringLiteral("ON");
    double onAdvance = regularMetrics.horizontalAdvance(on);
    std::array<QString, kMaxSwitchNumber + 1> switchNumbers;
    std::array<double, kMaxSwitchNumber + 1> numberAdvances{};
    // The advance of "10", taken as the widest switch number when fitting the numbers' size to the
    // pitch.
    double widest = regularMetrics.horizontalAdvance(QStringLiteral("10"));
};

const Faces& faces()
{
    // Built on first use, so a QGuiApplication must exist by the first layout or paint; a
    // function-local static is initialised once, even across threads.
    static const Faces made;
    return made;
}

QString text(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The size at which the face's capitals stand height tall.
double sizeForCapitals(const QFontMetricsF& metrics, double height)
{
    // Capitals scale with size: at reference size they stand capHeight() tall, so a height of 7
    // with a capHeight of 70 gives size 10.
    return height * kReferenceSize / metrics.capHeight();
}

struct NameLines {
    // These defaults, the least size with no lines, are what fitName returns for an empty name or
    // a room without width or height.
    double size = kLeastNameSize;
    QStringList lines;
    bool shortened = false;
};

// Lines of words, greedily, each at most width wide (in reference units); a
// word wider than a line is broken between characters.
QStringList wrapWords(const QStringList& words, const std::vector<double>& advances, double space, double width)
{
    const QFontMetricsF& metrics = faces().regularMetrics;
    QStringList lines;
    QString line;
    double used = 0;
    for (qsizetype w = 0; w < words.size(); ++w) {
        QString word = words[w];
        double advance = advances[static_cast<std::size_t>(w)];
        // A word joins the current line while it and one space still fit; a line's first word
        // always starts it, never joined this way.
        if (!line.isEmpty() && used + space + advance <= width) {
            line += QLatin1Char(' ') + word;
            used += space + advance;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        // An over-wide word is split: its longest prefix that fits, at least one character, goes
        // on its own line, and the rest is measured again until it fits or is a single character.
        while (advance > width && word.size() > 1) {
            qsizetype fits = 1;
            while (fits + 1 < word.size() && metrics.horizontalAdvance(word.left(fits + 1)) <= width)
                ++fits;
            lines << word.left(fits);
            word = word.mid(fits);
            advance = metrics.horizontalAdvance(word);
        }
        // The remainder starts a new line even if, being one character, it is still wider than
        // width.
        line = word;
        used = advance;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

NameLines fitName(const QString& name, double width, double height)
{
    const QFontMetricsF& metrics = faces().regularMetrics;
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || width <= 0 || height <= 0)
        return {};
    std::vector<double> advances;
    advances.reserve(static_cast<std::size_t>(words.size()));
    for (const QString& word : words)
        advances.push_back(metrics.horizontalAdvance(word));
    const double space = faces().space;
    // Lines that fit at a size, at least 1: a height of 20 at size 8 gives 20 / 9.2, so 2 lines.
    const auto linesAt = [&](double size) { return std::max(1, static_cast<int>(height / (size * kLeading))); };
    const auto wrapAt = [&](double size) {
        // The width in points becomes reference units: 100 points at size 10 gives 100 * 0.98 *
        // 100 / 10 = 980.
        return wrapWords(words, advances, space, width * kLineWidthSlack * kReferenceSize / size);
    };

    // Sizes go down in quarter points from 11, or from a lower size where one line at 11 would
    // exceed the height.
    const double largest = std::min(kLargestNameSize, height / kLeading);
    for (double size = largest; size >= kLeastNameSize; size -= kNameSizeStep) {
        QStringList lines = wrapAt(size);
        if (lines.size() <= linesAt(size))
            return {size, std::move(lines), false};
    }
    // Nothing fit: the least size is used, or largest where that is smaller and the loop never
    // ran.
    const double size = std::min(kLeastNameSize, largest);
    QStringList lines = wrapAt(size);
    const int room = linesAt(size);
    if (lines.size() <= room)
        return {size, std::move(lines), false};
    // Lines from room - 1 on are joined back into one string and elided into the last line, so
    // exactly room lines come out.
    const QString rest = lines.mid(room - 1).join(QLatin1Char(' '));
    lines = lines.mid(0, room - 1);
    lines << metrics.elidedText(rest, Qt::ElideRight, width * kLineWidthSlack * kReferenceSize / size);
    return {size, std::move(lines), true};
}

// The address at the left of the top line and the number framed at its right.
void placeTopLine(FilledLabel& label, const QRectF& content, double lineHeight, double unit, const LabelFace& face)
{
    const QFontMetricsF& bold = faces().boldMetrics;
    const QString address = text(face.address);
    // The address's capitals fill 0.78 of the top line, unless that would make it wider than 0.55
    // of the content.
    double addressSize = sizeForCapitals(bold, kAddressDigits * lineHeight);
    const double addressAdvance = bold.horizontalAdvance(address);
    if (addressAdvance > 0)
        addressSize = std::min(addressSize, kAddressWidthShare * content.width() * kReferenceSize / addressAdvance);
    const auto baselineFor = [&](double size) {
        // This baseline centres the capitals vertically in the top line.
        return content.top() + (lineHeight + bold.capHeight() * size / kReferenceSize) / 2;
    };
    label.texts.push_back({address, QPointF(content.left(), baselineFor(addressSize)), addressSize, true});
    if (face.number.empty())
        return;

    const QString number = text(face.number);
    const double padding = kFramePadding * lineHeight;
    // The width left for the number's digits: the content less the address, the gap before the
    // frame and the frame's padding on both sides.
    const double room = content.width() - addressAdvance * addressSize / kReferenceSize - kFrameGap * unit
        - 2 * padding;
    const double advance = bold.horizontalAdvance(number);
    double size = std::min(sizeForCapitals(bold, kNumberDigits * lineHeight), addressSize);
    double squeeze = 1;
    // A number too wide shrinks, but not below 6 points; below that it is squeezed instead. With
    // room 10, advance 200 and size 12: size becomes max(5, 6) = 6 and squeeze 1000 / 1200, about
    // 0.83.
    if (advance * size / kReferenceSize > room) {
        size = std::max(room * kReferenceSize / advance, kLeastNumberSize);
        squeeze = std::min(1.0, room * kReferenceSize / (advance * size));
    }
    const double width = advance * size / kReferenceSize * squeeze + 2 * padding;
    // The frame sits at the content's right end, as tall as the top line, as wide as the squeezed
    // digits plus padding.
    label.numberFrame = QRectF(content.right() - width, content.top(), width, lineHeight);
    label.texts.push_back(
        {number, QPointF(label.numberFrame.left() + padding, baselineFor(size)), size, true, squeeze});
}

void placeSwitches(FilledLabel& label, const QRectF& area, const types::SwitchRow& row)
{
    const int count = static_cast<int>(row.switches.size());
    // An empty row, or one longer than the number strings cover, draws nothing; this also keeps
    // switchNumbers.at in range.
    if (count < 1 || count > Faces::kMaxSwitchNumber)
        return;
    const Faces& faces = picture::faces();
    const QFontMetricsF& metrics = faces.regularMetrics;
    const double numbersHeight = kNumbersShare * area.height();
    const double slotTop = area.top() + numbersHeight;
    const double slotHeight = area.height() - numbersHeight;
    double numberSize = sizeForCapitals(metrics, 0.8 * numbersHeight);
    const bool usualOn = row.onWord == "ON";
    const QString onWord = usualOn ? faces.on : text(row.onWord);
    const double onRoom = (usualOn ? faces.onAdvance : metrics.horizontalAdvance(onWord)) * numberSize / kReferenceSize;
    // The pitch leaves 1.2 times the ON word's width at the right and is capped at the slots'
    // height; too narrow an area makes it non-positive and nothing is placed.
    const double pitch = std::min((area.width() - 1.2 * onRoom) / count, kPitchPerSlotHeight * slotHeight);
    if (pitch <= 0)
        return;
    const double slotWidth = kSlotShare * pitch;
    // The numbers also shrink so that the widest takes at most 0.95 of the pitch.
    numberSize = std::min(numberSize, 0.95 * pitch * kReferenceSize / faces.widest);
    const double knobHeight = kKnobShare * slotHeight;
    const double inset = kKnobInset * slotHeight;
    for (int j = 1; j <= count; ++j) {
        // Slots go left to right as j rises while the row is read from its end, so the last entry
        // of row.switches is drawn leftmost with number count.
        const types::SwitchState& state = row.switches[static_cast<std::size_t>(count - j)];
        const QRectF slot(area.left() + (j - 1) * pitch + (pitch - slotWidth) / 2, slotTop, slotWidth, slotHeight);
        label.switchSlots.push_back(slot);
        if (state.role == types::SwitchRole::Fixed)
            label.hatched.push_back(slot);
        if (state.role != types::SwitchRole::Free) {
            // An ON knob sits at the slot's lower end, an OFF knob at its upper end, each inset
            // from the slot's edges.
            const double top = state.on ? slot.bottom() - inset - knobHeight : slot.top() + inset;
            label.knobs.emplace_back(slot.left() + inset / 2, top, slot.width() - inset, knobHeight);
        }
        const auto n = static_cast<std::size_t>(count + 1 - j);
        const QString& number = faces.switchNumbers.at(n);
        const double numberWidth = faces.numberAdvances.at(n) * numberSize / kReferenceSize;
        label.texts.push_back({number, QPointF(slot.center().x() - numberWidth / 2, slotTop - 0.15 * numbersHeight),
            numberSize});
    }
    // The ON word's baseline is the slots' lower edge, just right of the last slot placed, the
    // rightmost.
    label.texts.push_back(
        {onWord, QPointF(label.switchSlots.back().right() + 0.2 * onRoom, slotTop + slotHeight), numberSize});
}

}  // namespace

FilledLabel fillLabel(const QRectF& room, const LabelFace& face, const types::SwitchRow& switches)
{
    FilledLabel label;
    // Room for a number per switch plus the address, the number, the ON word and a few name lines.
    label.texts.reserve(switches.switches.size() + 6);
    label.switchSlots.reserve(switches.switches.size());
    label.knobs.reserve(switches.switches.size());
    const double unit = room.height();
    // The band is 0.12 H wide unless 0.08 of the room's width is narrower.
    const double band = std::min(kBandShare * unit, kBandWidthShare * room.width());
    label.band = QRectF(room.left(), room.top(), band, room.height());
    const QRectF content(room.left() + band + kBandGap * unit, room.top(), room.width() - band - kBandGap * unit,
        room.height());
    placeTopLine(label, content, kTopLine * unit, unit, face);
    placeSwitches(label,
        QRectF(content.left(), room.top() + kSwitchesTop * unit, content.width(), kSwitchesHeight * unit), switches);

    const double nameTop = room.top() + kNameTop * unit;
    const NameLines name = fitName(text(face.name), content.width(), room.bottom() - nameTop);
    // The first line's baseline lies one ascent below the name's top; later lines follow at 1.15
    // times the size.
    const double ascent = faces().regularMetrics.ascent() * name.size / kReferenceSize;
    for (qsizetype i = 0; i < name.lines.size(); ++i)
        label.texts.push_back(
            {name.lines[i], QPointF(content.left(), nameTop + ascent + i * name.size * kLeading), name.size});
    label.nameShortened = name.shortened;
    return label;
}

bool nameShortened(const QSizeF& room, std::string_view name)
{
    // With empty address and number and a row without switches, only the name's fit decides the
    // result.
    return fillLabel(QRectF(QPointF(0, 0), room), {.address = {}, .number = {}, .name = name}, {}).nameShortened;
}

void paintFilledLabel(QPainter& painter, const FilledLabel& label, types::Rgb colour)
{
    painter.fillRect(label.band, QColor(colour.red, colour.green, colour.blue));
    painter.setPen(QPen(Qt::black, kSlotLineWidth));
    painter.setBrush(Qt::white);
    painter.drawRects(label.switchSlots.data(), static_cast<int>(label.switchSlots.size()));
    painter.setPen(QPen(Qt::black, kHatchLineWidth));
    for (const QRectF& slot : label.hatched) {
        painter.save();
        painter.setClipRect(slot, Qt::IntersectClip);
        const double spacing = kHatchSpacing * slot.width();
        // Lines at 45 degrees start one slot height left of the slot so that the diagonals cover
        // its whole width; the clip keeps only what falls inside.
        for (double x = slot.left() - slot.height(); x < slot.right(); x += spacing)
            painter.drawLine(QPointF(x, slot.bottom()), QPointF(x + slot.height(), slot.top()));
        painter.restore();
    }
    for (const QRectF& knob : label.knobs)
        painter.fillRect(knob, Qt::black);
    if (!label.numberFrame.isEmpty()) {
        painter.setPen(QPen(Qt::black, kFrameLineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(label.numberFrame);
    }
    painter.setPen(Qt::black);
    // The font changes only when boldness does; the optional starts empty so that the first text
    // always sets it.
    std::optional<bool> bold;
    for (const PlacedText& placed : label.texts) {
        if (bold != placed.bold)
            painter.setFont(placed.bold ? faces().bold : faces().regular);
        bold = placed.bold;
        painter.save();
        painter.translate(placed.baseline);
        // The translation puts the baseline's left end at the origin, and the scale turns the
        // reference font into the text's size, squeezed across.
        painter.scale(placed.squeeze * placed.size / kReferenceSize, placed.size / kReferenceSize);
        painter.drawText(QPointF(0, 0), placed.text);
        painter.restore();
    }
}

}  // namespace picture

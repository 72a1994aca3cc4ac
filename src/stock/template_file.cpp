#include "stock/template_file.h"

#include "stock/length.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <charconv>
#include <map>
#include <utility>

namespace stock {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr QLatin1StringView kOtherPaper = "Other"_L1;

// Thrown where a file turns out malformed; the parse functions turn it into
// the file's problem, so it never leaves this file.
struct Refusal {
    std::string why;
};

[[noreturn]] void refuse(qint64 line, const std::string& why)
{
    throw Refusal{"line " + std::to_string(line) + ": " + why};
}

std::string text(QStringView view)
{
    return view.toString().toStdString();
}

std::string text(QLatin1StringView view)
{
    return {view.data(), static_cast<std::size_t>(view.size())};
}

std::string quoted(QStringView value)
{
    return " \"" + text(value) + "\"";
}

// An element's name and attributes with the line it stands on, kept so that
// its values can be read once it is known whether they are needed.
struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    qint64 line = 0;

    explicit Element(const QXmlStreamReader& reader)
        : name(reader.name().toString()), attributes(reader.attributes()), line(reader.lineNumber())
    {
    }

    QStringView value(QLatin1StringView attribute) const { return attributes.value(attribute); }

    [[noreturn]] void refuseValue(QLatin1StringView attribute, const std::string& why) const
    {
        refuse(line, "<" + text(name) + "> " + text(attribute) + quoted(value(attribute)) + " " + why);
    }
};

// Qt answers a byte array with a reader over the whole document; the bytes
// stay owned by the caller, who outlives the reader.
QByteArray bytesOf(std::string_view xml)
{
    return QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size()));
}

// QXmlStreamReader keeps every element that is open, at many times the bytes
// of its tag: a file of nothing but opening tags would cost tens of times its
// size. Every token is read through here, so the nesting is counted and an
// element deeper than kMaxNesting refuses the file before it costs more.
class Reader {
public:
    explicit Reader(std::string_view xml) : reader_(bytesOf(xml)) { }

    const QXmlStreamReader& qt() const { return reader_; }
    QStringView name() const { return reader_.name(); }
    qint64 lineNumber() const { return reader_.lineNumber(); }
    bool atEnd() const { return reader_.atEnd(); }
    bool hasError() const { return reader_.hasError(); }
    QString errorString() const { return reader_.errorString(); }

    QXmlStreamReader::TokenType readNext()
    {
        const QXmlStreamReader::TokenType token = reader_.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth_ > kMaxNesting)
            refuse(reader_.lineNumber(), "elements nested more than " + std::to_string(kMaxNesting) + " deep");
        if (token == QXmlStreamReader::EndElement)
            --depth_;
        return token;
    }

    // As QXmlStreamReader's own, reading through readNext.
    bool readNextStartElement()
    {
        while (readNext() != QXmlStreamReader::Invalid) {
            if (reader_.isEndElement() || reader_.isEndDocument())
                return false;
            if (reader_.isStartElement())
                return true;
        }
        return false;
    }

    void skipCurrentElement()
    {
        for (int open = 1; open > 0 && readNext() != QXmlStreamReader::Invalid;) {
            if (reader_.isEndElement())
                --open;
            else if (reader_.isStartElement())
                ++open;
        }
    }

private:
    QXmlStreamReader reader_;
    int depth_ = 0;
};

void expectRoot(Reader& reader, QLatin1StringView root)
{
    if (!reader.readNextStartElement()) {
        // No element at all: the reader's own error says why.
        refuse(reader.lineNumber(), text(reader.errorString()));
    }
    if (reader.name() != root)
        refuse(reader.lineNumber(), "the root is <" + text(reader.name()) + ">, not <" + text(root) + ">");
}

// Reads past the root's end, so that anything that breaks the document after
// it is found too, and refuses a file the XML reader found malformed.
void expectWellFormed(Reader& reader)
{
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        refuse(reader.lineNumber(), text(reader.errorString()));
}

std::string requiredText(const Element& element, QLatin1StringView attribute)
{
    const QStringView value = element.value(attribute);
    if (value.trimmed().isEmpty())
        refuse(element.line, "<" + text(element.name) + "> " + text(attribute) + " is missing or empty");
    return text(value);
}

// A length above zero.
double requiredSize(const Element& element, QLatin1StringView attribute)
{
    const auto length = parseLength(element.value(attribute).toUtf8().toStdString());
    if (!length || *length <= 0)
        element.refuseValue(attribute, "is no length above zero");
    return *length;
}

// A length of zero or more; missing or empty reads as 0, as one of the
// package's own templates leaves an x0 empty.
double optionalLength(const Element& element, QLatin1StringView attribute)
{
    const QStringView value = element.value(attribute);
    if (value.isEmpty())
        return 0;
    const auto length = parseLength(value.toUtf8().toStdString());
    if (!length || *length < 0)
        element.refuseValue(attribute, "is no length of zero or more");
    return *length;
}

int gridCount(const Element& element, QLatin1StringView attribute)
{
    const std::string digits = text(element.value(attribute));
    int count = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (error != std::errc() || end != digits.data() + digits.size() || count < 1 || count > kMaxGridCount)
        element.refuseValue(attribute, "is no whole number from 1 to " + std::to_string(kMaxGridCount));
    return count;
}

void readPaper(const Element& element, const PaperSizes& papers, LabelStock& stock)
{
    stock.paperName = requiredText(element, "size"_L1);
    if (element.value("size"_L1) == kOtherPaper) {
        stock.paperWidth = requiredSize(element, "width"_L1);
        stock.paperHeight = requiredSize(element, "height"_L1);
        return;
    }
    const auto paper = papers.find(stock.paperName);
    if (paper == papers.end())
        refuse(element.line, "paper size" + quoted(element.value("size"_L1)) + " is unknown");
    stock.paperWidth = paper->second.width;
    stock.paperHeight = paper->second.height;
}

// The parts of a <Label-rectangle> that make a stock's geometry.
struct Rectangle {
    Element rectangle;
    std::optional<Element> margin;  // the first <Markup-margin>
    std::vector<Element> layouts;
};

// Reads a <Label-rectangle> up to its end.
Rectangle readRectangle(Reader& reader)
{
    Rectangle result{Element(reader.qt()), std::nullopt, {}};
    while (reader.readNextStartElement()) {
        if (reader.name() == "Markup-margin"_L1 && !result.margin)
            result.margin.emplace(reader.qt());
        else if (reader.name() == "Layout"_L1)
            result.layouts.emplace_back(reader.qt());
        reader.skipCurrentElement();
    }
    return result;
}

void readGeometry(const Rectangle& label, LabelStock& stock)
{
    stock.labelWidth = requiredSize(label.rectangle, "width"_L1);
    stock.labelHeight = requiredSize(label.rectangle, "height"_L1);
    stock.cornerRadius = optionalLength(label.rectangle, "round"_L1);
    if (label.margin)
        stock.markupMargin = optionalLength(*label.margin, "size"_L1);
    const Element& layout = label.layouts.front();
    stock.columns = gridCount(layout, "nx"_L1);
    stock.rows = gridCount(layout, "ny"_L1);
    stock.x0 = optionalLength(layout, "x0"_L1);
    stock.y0 = optionalLength(layout, "y0"_L1);
    stock.dx = optionalLength(layout, "dx"_L1);
    stock.dy = optionalLength(layout, "dy"_L1);
}

// A template read so far: its brand and part, and its stock when it has the
// one shape offered and sensible sizes.
struct Known {
    std::string brand;
    std::string part;
    std::optional<LabelStock> stock;
};

// The templates of a file in file order, found by brand and part: a file may
// hold a long chain of templates, each the equiv of the one before.
class KnownTemplates {
public:
    const Known* find(const std::string& brand, const std::string& part) const
    {
        const auto found = index_.find(std::pair(brand, part));
        return found == index_.end() ? nullptr : &known_[found->second];
    }

    // Of two templates with one brand and part, the first is found.
    void add(Known entry)
    {
        index_.emplace(std::pair(entry.brand, entry.part), known_.size());
        known_.push_back(std::move(entry));
    }

    std::vector<LabelStock> takeStocks()
    {
        std::vector<LabelStock> stocks;
        for (Known& k : known_) {
            if (k.stock)
                stocks.push_back(std::move(*k.stock));
        }
        return stocks;
    }

private:
    std::vector<Known> known_;
    std::map<std::pair<std::string, std::string>, std::size_t> index_;
};

// Reads a <Template> up to its end and adds it to known; a template whose
// sizes make no sense is added without its stock, and why goes to refused.
void readTemplate(Reader& reader, const PaperSizes& papers, KnownTemplates& known, std::vector<std::string>& refused)
{
    const Element element(reader.qt());
    Known entry{requiredText(element, "brand"_L1), requiredText(element, "part"_L1), std::nullopt};

    if (element.attributes.hasAttribute("equiv"_L1)) {
        const std::string equiv = text(element.value("equiv"_L1));
        const Known* original = known.find(entry.brand, equiv);
        if (original == nullptr)
            refuse(
                element.line, entry.brand + " " + entry.part + ": equiv \"" + equiv + "\" names no earlier template");
        entry.stock = original->stock;
        if (entry.stock) {
            entry.stock->brand = entry.brand;
            entry.stock->part = entry.part;
        }
        reader.skipCurrentElement();
        known.add(std::move(entry));
        return;
    }

    int labels = 0;
    std::optional<Rectangle> rectangle;
    while (reader.readNextStartElement()) {
        if (!reader.name().startsWith("Label-"_L1)) {
            reader.skipCurrentElement();
            continue;
        }
        ++labels;
        if (reader.name() == "Label-rectangle"_L1)
            rectangle = readRectangle(reader);
        else
            reader.skipCurrentElement();
    }
    // Only what is offered is read: the package has unreadable values in
    // templates that are passed over anyway (a round="in" on two layouts).
    if (labels == 1 && rectangle && rectangle->layouts.size() == 1) {
        LabelStock stock;
        stock.brand = entry.brand;
        stock.part = entry.part;
        stock.description = text(element.attributes.hasAttribute("_description"_L1) ? element.value("_description"_L1)
                                                                                    : element.value("description"_L1));
        readPaper(element, papers, stock);
        readGeometry(*rectangle, stock);
        if (const auto problem = sizeProblem(stock))
            refused.push_back("line " + std::to_string(element.line) + ": " + stock.name() + ": " + *problem);
        else
            entry.stock = std::move(stock);
    }
    known.add(std::move(entry));
}

}  // namespace

PaperSizesFile parsePaperSizes(std::string_view xml)
{
    Reader reader(xml);
    PaperSizesFile file;
    try {
        expectRoot(reader, "Glabels-paper-sizes"_L1);
        while (reader.readNextStartElement()) {
            if (reader.name() == "Paper-size"_L1) {
                const Element element(reader.qt());
                std::string id = requiredText(element, "id"_L1);
                const PaperSize size{requiredSize(element, "width"_L1), requiredSize(element, "height"_L1)};
                file.sizes.emplace(std::move(id), size);
            }
            reader.skipCurrentElement();
        }
        expectWellFormed(reader);
    } catch (const Refusal& refusal) {
        return {{}, refusal.why};
    }
    return file;
}

TemplateFile parseTemplates(std::string_view xml, const PaperSizes& papers)
{
    Reader reader(xml);
    KnownTemplates known;
    std::vector<std::string> refused;
    try {
        expectRoot(reader, "Glabels-templates"_L1);
        while (reader.readNextStartElement()) {
            if (reader.name() == "Template"_L1)
                readTemplate(reader, papers, known, refused);
            else
                reader.skipCurrentElement();
        }
        expectWellFormed(reader);
    } catch (const Refusal& refusal) {
        return {{}, refusal.why, {}};
    }
    return {known.takeStocks(), std::nullopt, std::move(refused)};
}

}  // namespace stock

#include "stock/template_file.h"

#include "formats/refused.h"
#include "formats/xml_scan.h"
#include "stock/length.h"

#include <QByteArray>
#include <QString>

#include <charconv>
#include <map>
#include <utility>

namespace stock {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr QLatin1StringView kOtherPaper = "Other"_L1;

[[noreturn]] void refuse(qint64 line, const std::string& why)
{
    throw formats::Refused{"line " + std::to_string(line) + ": " + why};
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

    explicit Element(const formats::XmlScan& xml)
        : name(xml.name().toString()), attributes(xml.attributes()), line(xml.line())
    {
    }

    QStringView value(QLatin1StringView attribute) const { return attributes.value(attribute); }

    [[noreturn]] void refuseValue(QLatin1StringView attribute, const std::string& why) const
    {
        refuse(line, "<" + text(name) + "> " + text(attribute) + quoted(value(attribute)) + " " + why);
    }
};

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
Rectangle readRectangle(formats::XmlScan& xml)
{
    Rectangle result{Element(xml), std::nullopt, {}};
    while (xml.nextChild()) {
        if (xml.name() == "Markup-margin"_L1 && !result.margin)
            result.margin.emplace(xml);
        else if (xml.name() == "Layout"_L1)
            result.layouts.emplace_back(xml);
        xml.skip();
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
void readTemplate(formats::XmlScan& xml, const PaperSizes& papers, KnownTemplates& known, std::vector<std::string>& refused)
{
    const Element element(xml);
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
        xml.skip();
        known.add(std::move(entry));
        return;
    }

    int labels = 0;
    std::optional<Rectangle> rectangle;
    while (xml.nextChild()) {
        if (!xml.name().startsWith("Label-"_L1)) {
            xml.skip();
            continue;
        }
        ++labels;
        if (xml.name() == "Label-rectangle"_L1)
            rectangle = readRectangle(xml);
        else
            xml.skip();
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

PaperSizesFile parsePaperSizes(std::string_view bytes)
{
    PaperSizesFile file;
    try {
        formats::XmlScan xml(bytes, kMaxNesting);
        xml.root();
        xml.requireRoot("Glabels-paper-sizes"_L1);
        while (xml.nextChild()) {
            if (xml.name() == "Paper-size"_L1) {
                const Element element(xml);
                std::string id = requiredText(element, "id"_L1);
                const PaperSize size{requiredSize(element, "width"_L1), requiredSize(element, "height"_L1)};
                file.sizes.emplace(std::move(id), size);
            }
            xml.skip();
        }
        xml.finish();
    } catch (const formats::Refused& refusal) {
        return {{}, refusal.why};
    }
    return file;
}

TemplateFile parseTemplates(std::string_view bytes, const PaperSizes& papers)
{
    KnownTemplates known;
    std::vector<std::string> refused;
    try {
        formats::XmlScan xml(bytes, kMaxNesting);
        xml.root();
        xml.requireRoot("Glabels-templates"_L1);
        while (xml.nextChild()) {
            if (xml.name() == "Template"_L1)
                readTemplate(xml, papers, known, refused);
            else
                xml.skip();
        }
        xml.finish();
    } catch (const formats::Refused& refusal) {
        return {{}, refusal.why, {}};
    }
    return {known.takeStocks(), std::nullopt, std::move(refused)};
}

}  // namespace stock

/*
 * Edits one DIP switch profile in a form and previews its switches. Every edit calls refresh(),
 * which writes the fields out as a profiles file section, parses that text with the file's own
 * parser, checks the fixture types against the other profiles and works out the switches for the
 * test address and mode. Only a profile that passes all of these is kept in profile_, and only
 * then is Save enabled. SwitchPicture paints the resulting switch row, or a plain tile when there
 * is none. save() replaces the profile's section in the profiles file and then accepts the dialog.
 */
#include "window/rig/profile_dialog.h"

#include "picture/vector_label.h"
#include "platform/application.h"
#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/ini_syntax.h"
#include "profiles/profile_file.h"
#include "sheet/device_type.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <stdexcept>

namespace window {

namespace {

constexpr int kPictureMargin = 6;    // pixels around the label
constexpr int kHeldSwitchLines = 7;  // lines of fixed and mode switches in view, with the frame

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text);
}

std::string toUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// A problem without its "line N, " prefix: the dialog has no lines to point at.
std::string withoutLine(const std::string& problem)
{
    const auto comma = problem.find(", ");
    return problem.starts_with("line ") && comma != std::string::npos ? problem.substr(comma + 2) : problem;
}

}  // namespace

SwitchPicture::SwitchPicture(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(300, 110);
}

void SwitchPicture::showSwitches(const std::optional<types::SwitchRow>& switches, int address, const std::string& name)
{
    switches_ = switches;
    address_ = address;
    name_ = name;
    // update() schedules a repaint with the new switches.
    update();
}

void SwitchPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const picture::VectorLabel label{
        .address = address_, .number = 1, .nameText = name_, .typeColor = sheet::kDeviceTypes[0].tileColor};
    if (switches_)
        picture::paintVectorLabel(painter, QRectF(rect()), kPictureMargin, label, *switches_);
    else
        painter.fillRect(picture::fitTile(QRectF(rect()), kPictureMargin), palette().color(QPalette::Mid));
}

// The signals are connected after showProfile fills the fields, so the fill does not call refresh
// once per field; a single explicit refresh follows it.
ProfileDialog::ProfileDialog(const rig::DipProfile& profile, std::filesystem::path profilesFile,
    std::vector<rig::DipProfile> profiles, QWidget* parent)
    : QDialog(parent), profilesFile_(std::move(profilesFile)), profiles_(std::move(profiles))
{
    buildControls();
    showProfile(profile);
    refresh();
    connect(startFrom, &QComboBox::activated, this, [this](int index) {
        // Item 0 is "(the fields as they are)", so item i holds profiles_[i-1].
        if (index < 1)
            return;
        rig::DipProfile chosen = profiles_.at(static_cast<std::size_t>(index - 1));
        // A copy of a built-in profile starts unnamed, so refresh keeps Save off until it is
        // named.
        if (rig::findProfile(rig::builtInProfiles(), chosen.name))
            chosen.name.clear();
        showProfile(chosen);
        refresh();
    });
    const auto onEdit = [this] { refresh(); };
    // Every field's edit runs refresh again.
    for (QLineEdit* edit : {name, addressSwitches, onWord, fixtureTypes, testMode})
        connect(edit, &QLineEdit::textChanged, this, onEdit);
    for (QSpinBox* spin : {switches, step, offset, testAddress})
        connect(spin, &QSpinBox::valueChanged, this, onEdit);
    for (QComboBox* combo : {firstSwitch, base})
        connect(combo, &QComboBox::currentIndexChanged, this, onEdit);
    connect(heldSwitches, &QPlainTextEdit::textChanged, this, onEdit);
    // save() throws runtime_error when the file cannot be written.
    connect(saveButton, &QPushButton::clicked, this, [this] { platform::guarded([this] { save(); }); });
}

void ProfileDialog::buildControls()
{
    setWindowTitle(QStringLiteral("DIP switch profile"));
    startFrom = new QComboBox(this);
    startFrom->addItem(QStringLiteral("(the fields as they are)"));
    for (const rig::DipProfile& p : profiles_)
        startFrom->addItem(fromUtf8(p.name));
    // With no profiles the list is hidden, and the form gets no row for it.
    startFrom->setVisible(!profiles_.empty());
    name = new QLineEdit(this);
    switches = new QSpinBox(this);
    switches->setRange(rig::kMinSwitches, rig::kMaxSwitches);
    addressSwitches = new QLineEdit(this);
    addressSwitches->setPlaceholderText(QStringLiteral("every switch neither fixed nor set by a mode"));
    firstSwitch = new QComboBox(this);
    // The item data are the words sectionText writes into the section.
    firstSwitch->addItem(QStringLiteral("the lowest bit"), QStringLiteral("LowestBit"));
    firstSwitch->addItem(QStringLiteral("the highest bit"), QStringLiteral("HighestBit"));
    base = new QComboBox(this);
    base->addItem(QStringLiteral("the address"), QStringLiteral("Address"));
    base->addItem(QStringLiteral("the address less one"), QStringLiteral("AddressLessOne"));
    step = new QSpinBox(this);
    step->setRange(1, rig::kMaxStep);
    offset = new QSpinBox(this);
    offset->setRange(0, rig::kMaxOffset);
    heldSwitches = new QPlainTextEdit(this);
    heldSwitches->setPlaceholderText(QStringLiteral("Fixed.10=ON: DMX mode\nMode.16ch=10 ON, 11 OFF"));
    heldSwitches->setTabChangesFocus(true);
    // The field is capped at kHeldSwitchLines lines of its font.
    heldSwitches->setMaximumHeight(heldSwitches->fontMetrics().lineSpacing() * kHeldSwitchLines);
    onWord = new QLineEdit(this);
    fixtureTypes = new QLineEdit(this);
    fixtureTypes->setPlaceholderText(QStringLiteral("the types that take this profile, e.g. Spot 575; Wash 300"));
    testAddress = new QSpinBox(this);
    testAddress->setRange(1, 512);
    testMode = new QLineEdit(this);
    picture = new SwitchPicture(this);
    statusLine = new QLabel(this);
    statusLine->setWordWrap(true);
    // Plain text, so the parser's problem texts are never read as markup.
    statusLine->setTextFormat(Qt::PlainText);

    saveButton = new QPushButton(QStringLiteral("Save"), this);
    auto* buttons = new QDialogButtonBox(this);
    // Save's clicked signal goes to save(); the box's accepted signal is not connected, so only a
    // successful save() accepts.
    buttons->addButton(saveButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    if (!profiles_.empty())
        form->addRow(QStringLiteral("Start from"), startFrom);
    form->addRow(QStringLiteral("Name"), name);
    form->addRow(QStringLiteral("Switches"), switches);
    form->addRow(QStringLiteral("Address switches"), addressSwitches);
    form->addRow(QStringLiteral("First address switch is"), firstSwitch);
    form->addRow(QStringLiteral("The switches show"), base);
    form->addRow(QStringLiteral("Step"), step);
    form->addRow(QStringLiteral("Offset"), offset);
    form->addRow(QStringLiteral("Fixed and mode switches"), heldSwitches);
    form->addRow(QStringLiteral("Word for ON"), onWord);
    form->addRow(QStringLiteral("Fixture types"), fixtureTypes);
    form->addRow(QStringLiteral("Test address"), testAddress);
    form->addRow(QStringLiteral("Test mode"), testMode);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(picture, 1);
    column->addWidget(statusLine);
    column->addWidget(buttons);
}

void ProfileDialog::showProfile(const rig::DipProfile& profile)
{
    name->setText(fromUtf8(profile.name));
    switches->setValue(profile.switchCount);
    addressSwitches->setText(fromUtf8(rig::switchListText(profile.addressSwitches)));
    // Index 0 and 1 follow the order of the combo items added in buildControls.
    firstSwitch->setCurrentIndex(profile.order == rig::BitOrder::FirstSwitchLowest ? 0 : 1);
    base->setCurrentIndex(profile.base == rig::Base::Address ? 0 : 1);
    step->setValue(profile.step);
    offset->setValue(profile.offset);
    QStringList held;
    // Each fixed switch and each mode becomes a "Fixed.N=…" or "Mode.name=…" line, the form
    // sectionText copies back into the section.
    for (const rig::FixedSwitch& s : profile.fixed)
        held << QStringLiteral("Fixed.%1=%2").arg(s.number).arg(fromUtf8(rig::fixedSwitchText(s)));
    for (const rig::ModeSwitches& m : profile.modes)
        held << QStringLiteral("Mode.%1=%2").arg(fromUtf8(m.mode), fromUtf8(rig::modeSwitchesText(m)));
    heldSwitches->setPlainText(held.join(QLatin1Char('\n')));
    onWord->setText(fromUtf8(profile.onWord));
    fixtureTypes->setText(fromUtf8(rig::typeListText(profile.types)));
    // The test mode starts at the first mode, or empty when there is none.
    testMode->setText(profile.modes.empty() ? QString() : fromUtf8(profile.modes.front().mode));
}

// The fields as the profiles file's section: the grammar, its checks and its
// texts are the file's own.
std::string ProfileDialog::sectionText(const QString& profileName) const
{
    // With 10 switches and the name "Spot" it begins "[Spot]\nSwitches=10\n".
    std::string text = "[" + toUtf8(profileName) + "]\nSwitches=" + std::to_string(switches->value()) + "\n";
    // A blank field writes no key, so the parser sees the key as absent.
    if (!addressSwitches->text().trimmed().isEmpty())
        text += "AddressSwitches=" + toUtf8(addressSwitches->text()) + "\n";
    text += "FirstSwitch=" + toUtf8(firstSwitch->currentData().toString()) + "\n";
    text += "Base=" + toUtf8(base->currentData().toString()) + "\n";
    text += "Step=" + std::to_string(step->value()) + "\nOffset=" + std::to_string(offset->value()) + "\n";
    // Held switch lines are copied as written, blank lines skipped, and are parsed as keys of the
    // section.
    for (const QString& line : heldSwitches->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        text += toUtf8(line) + "\n";
    if (!fixtureTypes->text().trimmed().isEmpty())
        text += "Types=" + toUtf8(fixtureTypes->text()) + "\n";
    // The ON word is always written, in quotes.
    return text + "On=\"" + toUtf8(onWord->text()) + "\"\n";
}

void ProfileDialog::refresh()
{
    // An unnamed profile still shows its switches, under a stand-in name.
    const bool unnamed = name->text().trimmed().isEmpty();
    // A blank name is written as "?" so that the section still parses and the picture still shows.
    const QString profileName = unnamed ? QStringLiteral("?") : name->text();
    const rig::ProfilesFile file = rig::parseProfiles(sectionText(profileName));
    std::string status;
    profile_.reset();
    // Only the first problem is shown, without its line number.
    if (!file.problems.empty())
        status = withoutLine(file.problems.front());
    else if (file.profiles.size() != 1 || file.profiles.front().name != toUtf8(profileName.trimmed()))
        status = "a profile's name holds no \"]\"";
    else
        profile_ = file.profiles.front();
    if (profile_) {
        std::vector<rig::DipProfile> others = profiles_;
        // The profile with the same name, ignoring case, is left out, so an edited profile is not
        // compared with its own saved copy.
        std::erase_if(others,
            [&](const rig::DipProfile& p) { return types::equalsIgnoringCase(p.name, profile_->name); });
        if (const auto taken = rig::typeTaken(*profile_, others)) {
            status = "Fixture types: " + *taken;
            // A type already taken by another profile makes the profile unsavable.
            profile_.reset();
        }
    }

    std::optional<types::SwitchRow> row;
    if (profile_) {
        const rig::SwitchSetting setting = rig::switchesFor(*profile_, testAddress->value(), toUtf8(testMode->text()));
        row = setting.row;
        // status is empty at this point, so the refusal, if any, is the whole status.
        status = setting.refusal;
        if (row) {
            // Notes on the fixed switches follow the refusal, joined with "; ".
            for (const std::string& note : rig::fixedSwitchNotes(*profile_, toUtf8(testMode->text())))
                status += (status.empty() ? "" : "; ") + note;
        }
    }
    // The picture follows even an unnamed profile, labelled with the name as typed.
    picture->showSwitches(row, testAddress->value(), toUtf8(name->text()));
    // An unnamed profile still gets its preview, but cannot be saved.
    if (unnamed && profile_) {
        status = "Name the profile to save it";
        profile_.reset();
    }
    statusLine->setText(fromUtf8(status));
    // Save follows profile_, which holds a profile only when every check above has passed.
    saveButton->setEnabled(profile_.has_value());
}

const std::optional<rig::DipProfile>& ProfileDialog::profile() const
{
    return profile_;
}

QString ProfileDialog::status() const
{
    return statusLine->text();
}

void ProfileDialog::save()
{
    // Save's button is disabled without a profile, so this guards direct calls.
    if (!profile_)
        return;
    std::error_code noFolder;
    // The error_code overload does not throw; a missing folder then shows up as a failed write.
    std::filesystem::create_directories(profilesFile_.parent_path(), noFolder);
    const platform::IniFile file(profilesFile_);
    // Only the section under this profile's name is replaced, and the rest of the file's text is
    // kept.
    const std::string text = rig::replaceProfileSection(file.content(), profile_->name, rig::profileSection(*profile_));
    try {
        platform::writeFileAtomically(profilesFile_, text);
    } catch (const platform::FileWriteError&) {
        // The write error becomes runtime_error naming the file, and the dialog stays open.
        throw std::runtime_error("Unable to write to " + profilesFile_.string());
    }
    accept();
}

}  // namespace window

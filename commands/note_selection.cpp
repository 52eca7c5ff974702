/*
 * Selects elements of a document by criteria, through two dialogs. The simple one narrows the
 * notes by staff, part, channel and voice, where a filter of 0 lets everything through. The
 * advanced one keeps a list of rules and edits a working copy, fields_, which store() writes back
 * to the chosen list row; the flag showing_ tells its handlers that the controls are being changed
 * by code. Neither dialog touches the selection while it is being edited: SelectMatching does that
 * from the stored filters or rules, clearing the old selection first.
 */
#include "commands/note_selection.h"

#include "commands/dialog_texts.h"
#include "commands/selection_string_ids.h"
#include "commands/staff_bands.h"
#include "document/string_ids.h"
#include "document/part_display_name.h"
#include "document/tirvon_doc.h"
#include "model/bilingual.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/string_ids.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "render/vis_meas_creator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>
#include <optional>

namespace commands {
namespace {

QComboBox* dropDown(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

void addNumbers(QComboBox& combo, int first, int last)
{
    for (int n = first; n <= last; ++n)
        combo.addItem(QString::number(n));
}

std::string partName(const CTirvonDoc& doc, int part)
{
    return GetPartDisplayName(doc, part);
}

bool isNote(const CMIDIevent& e)
{
    return e.TypeCode() == tn_type::Note;
}

// A note with four or fewer data bytes has no voice to read and counts as voice 0, so it passes
// only when the voice filter is off.
int noteVoice(const CMIDIevent& note)
{
    return note.ndata > 4 ? AsNote(note).Voice() : 0;
}

} // namespace

// --- the note selection --------------------------------------------------------

CNoteSelectionDialog::CNoteSelectionDialog(CTirvonDoc& doc, platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), doc_(doc)
{
    setWindowTitle(DialogText(str::NoteSelectionTitle));
    auto* fields = new QGridLayout;
    const std::pair<int, int> rows[] = {{kStaffId, str::NoteSelectionStaff}, {kPartId, str::NoteSelectionPart},
        {kChannelId, str::NoteSelectionChannel}, {kVoiceId, str::NoteSelectionVoice}};
    int row = 0;
    for (const auto& [id, label] : rows) {
        auto* combo = dropDown(this);
        addControl(id, combo);
        fields->addWidget(new QLabel(DialogText(label), this), row, 0);
        fields->addWidget(combo, row++, 1);
    }
    auto* all = new QPushButton(DialogText(str::SelectAllItem), this);
    // Keeps Enter for the OK button; an auto-default button would take it while it has the focus.
    all->setAutoDefault(false);
    addControl(kAllId, all);
    fields->addWidget(all, row, 1, Qt::AlignLeft);
    connect(all, &QPushButton::clicked, this, [this] { showAll(); });
    // The new staff must be read into staffFilter before fillParts, which filters by it. The
    // activated signal comes only from the user, so changing the row in code does not run this.
    connect(controlAs<QComboBox>(kStaffId), qOverload<int>(&QComboBox::activated), this, [this] {
        updateData(true);
        fillParts();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    prefillFromSelection();
}

// Takes the filters from the first selected level 0 note, searching from part 1 up, and looks no
// further. A band, channel or voice out of range leaves its filter alone. A note in band 2 on
// channel 9 gives staff 3 and channel 10, because the filters count from 1.
void CNoteSelectionDialog::prefillFromSelection()
{
    if (doc_.GetSelection() != tn_select::Elements)
        return;
    const int bands = doc_.GetLayout().GetBandCount();
    for (int p = 1; p < doc_.GetScore().GetPartCount(); ++p) {
        const CMIDItrack& part = *doc_.GetPart(p);
        for (const auto& e : part.GetElements()) {
            if (!isNote(*e) || e->level != 0 || !e->selected)
                continue;
            if (part.band >= 0 && part.band < bands)
                staffFilter = part.band + 1;
            partFilter = p;
            if (e->channel >= 0 && e->channel <= 15)
                channelFilter = e->channel + 1;
            if (const int voice = noteVoice(*e); voice >= 1 && voice <= 8)
                voiceFilter = voice;
            return;
        }
    }
}

// Each list starts with the "all" entry, so that a row number equals its filter value: row 0 is no
// filter and row 10 of the channels is channel 10. Adding or reordering entries would break the
// exchange by index.
void CNoteSelectionDialog::onInitDialog()
{
    auto* staffs = controlAs<QComboBox>(kStaffId);
    staffs->addItem(DialogText(str::SelectAllItem));
    const std::unique_ptr<CLayoutGenerator> bands = StaffBandsOf(doc_);
    for (int band = 0; band < bands->GetBandCount(); ++band) {
        const std::string name = PickLanguageText(bands->GetBand(band).name, doc_.GetServices().texts.language);
        staffs->addItem(ShownText(platform::cformat("%d: %s", band + 1, name.c_str())));
    }
    for (const auto& [id, count] : {std::pair{kChannelId, 16}, std::pair{kVoiceId, 8}}) {
        auto* combo = controlAs<QComboBox>(id);
        combo->addItem(DialogText(str::SelectAllItem));
        addNumbers(*combo, 1, count);
    }
    fillParts();
    DialogBase::onInitDialog();
}

// Rebuilds the part list for the current staff. Each row carries its part number as data, because
// rows and part numbers drift apart once a staff is chosen: with parts 3 and 5 on the staff, rows
// 0, 1 and 2 hold 0, 3 and 5.
void CNoteSelectionDialog::fillParts()
{
    auto* parts = controlAs<QComboBox>(kPartId);
    // Has to be read before clear(). On the first call the list is still empty and the prefilled
    // partFilter counts; later the part shown in the list does.
    const int remembered = parts->currentIndex() >= 0 ? parts->currentData().toInt() : partFilter;
    parts->clear();
    parts->addItem(DialogText(str::SelectAllItem), 0);
    for (int p = 1; p < doc_.GetScore().GetPartCount(); ++p) {
        if (staffFilter != 0 && doc_.GetPart(p)->band + 1 != staffFilter)
            continue;
        parts->addItem(ShownText(platform::cformat("%d: %s", p, partName(doc_, p).c_str())), p);
    }
    // A part that is not on the new staff is not found, so the list falls back to row 0 and
    // partFilter becomes 0.
    const int row = parts->findData(remembered);
    partRow_ = row >= 0 ? row : 0;
    parts->setCurrentIndex(partRow_);
    partFilter = parts->currentData().toInt();
}

void CNoteSelectionDialog::showAll()
{
    staffFilter = partFilter = channelFilter = voiceFilter = 0;
    // fillParts keeps the part the list shows, not partFilter, so the list itself has to go back
    // to row 0 before the refill.
    controlAs<QComboBox>(kPartId)->setCurrentIndex(0);
    updateData(false);
    fillParts();
}

// Staff, channel and voice are exchanged as plain row numbers. The part goes through partRow_ and
// the row's data, since its row depends on the staff filter.
void CNoteSelectionDialog::doDataExchange(platform::DataExchange& exchange)
{
    exchange.index(kStaffId, staffFilter);
    exchange.index(kChannelId, channelFilter);
    exchange.index(kVoiceId, voiceFilter);
    if (exchange.saving()) {
        exchange.index(kPartId, partRow_);
        partFilter = controlAs<QComboBox>(kPartId)->itemData(partRow_).toInt();
    } else {
        const int row = controlAs<QComboBox>(kPartId)->findData(partFilter);
        partRow_ = row >= 0 ? row : 0;
        exchange.index(kPartId, partRow_);
    }
}

// Replaces the selection with the level 0 notes that pass all four filters. Part 0 is left out, as
// it is in the part list. The filters count from 1 while bands and channels count from 0, so
// channel filter 10 matches a note whose channel is 9.
void CNoteSelectionDialog::SelectMatching()
{
    doc_.ClearSelection();
    for (int p = 1; p < doc_.GetScore().GetPartCount(); ++p) {
        const CMIDItrack& part = *doc_.GetPart(p);
        if ((staffFilter != 0 && staffFilter != part.band + 1) || (partFilter != 0 && partFilter != p))
            continue;
        for (int i = 0; i < part.GetSize(); ++i) {
            const CMIDIevent& e = *part.GetAt(i);
            if (!isNote(e) || e.level != 0)
                continue;
            if (channelFilter != 0 && e.channel != channelFilter - 1)
                continue;
            if (voiceFilter != 0 && noteVoice(e) != voiceFilter)
                continue;
            doc_.Select(p, i, false, true);
        }
    }
}

// --- the advanced selection ----------------------------------------------------

SSelectionRule::SSelectionRule() : probe(std::make_shared<CMIDIevent>(tn_type::Note)) {}

// A plain copy would share the probe through its shared_ptr, and editing the probe of the working
// copy would then change the stored rule as well. The copy therefore gets a probe of its own.
SSelectionRule SSelectionRule::Copy() const
{
    SSelectionRule copy = *this;
    copy.probe = std::shared_ptr<CMIDIevent>(CMIDIevent::CopyKeepingExtraData(*probe));
    return copy;
}

CAdvancedSelection::CAdvancedSelection(CTirvonDoc& doc, const CVisMeasCreator& measures,
    platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), doc_(doc), measures_(measures)
{
    setWindowTitle(DialogText(str::AdvancedSelectionTitle));
    buildControls();
}

void CAdvancedSelection::buildControls()
{
    auto* criteria = new QGridLayout;
    auto* event = new QRadioButton(DialogText(str::RuleEvent), this);
    auto* note = new QRadioButton(DialogText(str::RuleNote), this);
    addControl(kEventId, event);
    addControl(kNoteId, note);
    criteria->addWidget(event, 0, 0);
    criteria->addWidget(note, 0, 1);
    const std::tuple<int, int, int> ranges[] = {{str::RuleNoteRange, kNoteFromId, kNoteToId},
        {str::RuleVelocityRange, kVelocityFromId, kVelocityToId},
        {str::RuleDurationRange, kDurationFromId, kDurationToId}, {str::RuleTimeRange, kTimeFromId, kTimeToId}};
    int row = 1;
    for (const auto& [label, fromId, toId] : ranges) {
        criteria->addWidget(new QLabel(DialogText(label), this), row, 0);
        for (const auto& [id, column] : {std::pair{fromId, 1}, std::pair{toId, 3}}) {
            auto* edit = new QLineEdit(this);
            edit->setFixedWidth(fontMetrics().averageCharWidth() * 10);
            addControl(id, edit);
            criteria->addWidget(edit, row, column);
            // A time range goes with any kind of rule, so editing it keeps the type mode. Editing
            // a pitch, velocity or duration turns the rule into a note rule, through
            // noteFieldEdited.
            const bool isTime = id == kTimeFromId || id == kTimeToId;
            connect(edit, &QLineEdit::textEdited, this, [this, isTime] {
                if (showing_)
                    return;
                if (isTime) {
                    storeControls();
                    store();
                } else {
                    noteFieldEdited();
                }
            });
        }
        criteria->addWidget(new QLabel(DialogText(str::RuleTo), this), row++, 2);
    }
    auto* parts = dropDown(this);
    auto* channels = dropDown(this);
    addControl(kPartId, parts);
    addControl(kChannelId, channels);
    criteria->addWidget(new QLabel(DialogText(str::NoteSelectionPart), this), row, 0);
    criteria->addWidget(parts, row++, 1, 1, 3);
    criteria->addWidget(new QLabel(DialogText(str::RuleChannel), this), row, 0);
    criteria->addWidget(channels, row++, 1, 1, 3);
    criteria->setColumnStretch(4, 1);
    // Row 0 is "all", so the stored number is the part index plus one. These two boxes write to
    // fields_ directly, because doDataExchange does not handle them.
    connect(parts, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        fields_.part = index;
        store();
    });
    connect(channels, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        fields_.channel = index;
        store();
    });
    // The clicked signal is not sent by setChecked, so showing a rule does not open the probe
    // editor.
    connect(event, &QRadioButton::clicked, this, [this] { selectProbe(); });
    connect(note, &QRadioButton::clicked, this, [this] { noteFieldEdited(); });

    auto* joins = new QHBoxLayout;
    // The join texts also serve as pieces of the line in DescribeRule, so spaces around them are
    // trimmed for the buttons.
    const std::tuple<int, QString, std::function<void()>> buttons[] = {
        {kAndId, DialogText(str::RuleAnd).trimmed(), [this] { setJoin(SSelectionRule::Join::And); }},
        {kOrId, DialogText(str::RuleOr).trimmed(), [this] { setJoin(SSelectionRule::Join::Or); }},
        {kXorId, DialogText(str::RuleXor).trimmed(), [this] { setJoin(SSelectionRule::Join::Xor); }},
        {kNotId, DialogText(str::RuleNot).trimmed(), [this] { toggleNegate(); }},
        {kDeleteId, DialogText(str::RuleDelete), [this] { deleteRule(); }},
        {kProbeId, DialogText(str::RuleSelectElement), [this] { selectProbe(); }}};
    for (const auto& [id, label, action] : buttons) {
        auto* button = new QPushButton(label, this);
        button->setAutoDefault(false);
        addControl(id, button);
        joins->addWidget(button);
        connect(button, &QPushButton::clicked, this, action);
    }
    auto* rules = new QListWidget(this);
    rules->setMinimumSize(fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 8);
    addControl(kRulesId, rules);
    // Clearing and refilling the list in drawRules changes the current row too. Without the
    // showing_ test each redraw would load a rule, or add one when the last line becomes current.
    connect(rules, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_ && row >= 0)
            chooseRow(row);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rules);
    layout->addLayout(joins);
    layout->addLayout(criteria);
    layout->addWidget(makeOkCancelButtons());
}

void CAdvancedSelection::onInitDialog()
{
    auto* parts = controlAs<QComboBox>(kPartId);
    parts->addItem(DialogText(str::RuleAllParts));
    for (int p = 0; p < doc_.GetScore().GetPartCount(); ++p)
        parts->addItem(ShownText(partName(doc_, p)));
    auto* channels = controlAs<QComboBox>(kChannelId);
    channels->addItem(DialogText(str::RuleAllChannels));
    addNumbers(*channels, 1, 16);
    int start = 0;
    int end = 0;
    // A selected time range becomes the first rule. Its positions are kept as text and parsed
    // again in SelectMatching.
    if (doc_.GetSelection(&start, &end) == tn_select::Range) {
        SSelectionRule range;
        range.timeFrom = measures_.FormatPosition(start);
        range.timeTo = measures_.FormatPosition(end);
        // The working copy is taken before the rule is moved into the list.
        fields_ = range.Copy();
        rules_.push_back(std::move(range));
    }
    // The button depends on whether an editor for the probe is set by the time the dialog opens.
    controlAs<QPushButton>(kProbeId)->setEnabled(static_cast<bool>(editProbe_));
    drawRules();
    showFields();
}

// Rows below rules_.size() are rule indices. The row after them is the line that adds a rule, and
// -1 means no current row, so callers check the range.
int CAdvancedSelection::chosenRow() const
{
    return controlAs<QListWidget>(kRulesId)->currentRow();
}

// Writes the working copy over the chosen rule, or appends it when the row has no rule. With two
// rules and the add line at row 2 chosen, the new rule gets index 2; drawRules then restores row
// 2, so the next edit changes that rule and does not append another.
void CAdvancedSelection::store()
{
    const int row = chosenRow();
    if (row >= 0 && row < static_cast<int>(rules_.size())) {
        rules_[static_cast<std::size_t>(row)] = fields_.Copy();
    } else {
        rules_.push_back(fields_.Copy());
    }
    drawRules();
}

// Rebuilds all lines, as a changed rule changes its text, and puts the current row back, or row 0
// if that row is gone. It does not reload fields_, since chooseRow is held off by showing_.
void CAdvancedSelection::drawRules()
{
    auto* list = controlAs<QListWidget>(kRulesId);
    const int remembered = list->currentRow();
    showing_ = true;
    list->clear();
    for (int i = 0; i < static_cast<int>(rules_.size()); ++i)
        list->addItem(ShownText(DescribeRule(i)));
    list->addItem(DialogText(str::RuleAddSelection));
    list->setCurrentRow(remembered >= 0 && remembered < list->count() ? remembered : 0);
    showing_ = false;
}

void CAdvancedSelection::chooseRow(int row)
{
    if (row < static_cast<int>(rules_.size())) {
        fields_ = rules_[static_cast<std::size_t>(row)].Copy();
    } else {
        // The add line creates its rule at once. Its index equals the chosen row, so a later
        // store() overwrites this rule.
        rules_.emplace_back();
        fields_ = rules_.back().Copy();
    }
    showFields();
}

// Brings the controls in line with fields_. Handlers that check showing_ ignore the changes made
// here.
void CAdvancedSelection::showFields()
{
    showing_ = true;
    updateData(false);
    controlAs<QComboBox>(kPartId)->setCurrentIndex(fields_.part);
    controlAs<QComboBox>(kChannelId)->setCurrentIndex(fields_.channel);
    showing_ = false;
}

void CAdvancedSelection::storeControls()
{
    updateData(true);
}

void CAdvancedSelection::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kNoteFromId, fields_.noteFrom);
    exchange.text(kNoteToId, fields_.noteTo);
    exchange.text(kTimeFromId, fields_.timeFrom);
    exchange.text(kTimeToId, fields_.timeTo);
    // The whole int range is allowed, so no bound is set here; matches() decides what a pair of
    // limits means.
    exchange.integer(kVelocityFromId, fields_.velocityFrom, INT_MIN, INT_MAX);
    exchange.integer(kVelocityToId, fields_.velocityTo, INT_MIN, INT_MAX);
    exchange.integer(kDurationFromId, fields_.durationFrom, INT_MIN, INT_MAX);
    exchange.integer(kDurationToId, fields_.durationTo, INT_MIN, INT_MAX);
    auto* event = controlAs<QRadioButton>(kEventId);
    auto* note = controlAs<QRadioButton>(kNoteId);
    if (exchange.saving()) {
        // Type mode 0 matches by the probe's type, 1 by the note ranges, and -1 puts no condition
        // on the type.
        fields_.typeMode = event->isChecked() ? 0 : note->isChecked() ? 1 : -1;
        return;
    }
    // Neither checked shows type mode -1; autoExclusive would keep one on.
    event->setAutoExclusive(false);
    // The buttons leave their exclusive group only while they are set, and join it again below so
    // that the user can check just one.
    note->setAutoExclusive(false);
    event->setChecked(fields_.typeMode == 0);
    note->setChecked(fields_.typeMode == 1);
    event->setAutoExclusive(true);
    note->setAutoExclusive(true);
}

// The order matters: storeControls reads the type mode from the radio buttons, so mode 1 is set
// after it, and showFields then checks the note button before the rule is stored.
void CAdvancedSelection::noteFieldEdited()
{
    if (showing_)
        return;
    storeControls();
    fields_.typeMode = 1;
    showFields();
    store();
}

// Sets how the chosen rule combines with the result of the rules above it. For the first rule it
// has no effect, because SelectMatching makes that one an Or.
void CAdvancedSelection::setJoin(SSelectionRule::Join join)
{
    fields_.join = join;
    store();
}

void CAdvancedSelection::toggleNegate()
{
    fields_.negate = !fields_.negate;
    store();
}

// The add line has no rule behind it, so deleting there does nothing.
void CAdvancedSelection::deleteRule()
{
    const int row = chosenRow();
    if (row < 0 || row >= static_cast<int>(rules_.size()))
        return;
    rules_.erase(rules_.begin() + row);
    drawRules();
}

// Makes the rule an event rule and lets the callback edit the working copy's probe in place. If
// the callback returns false the rule becomes a note rule; with no callback it stays an event rule
// with the probe it has. The rule is stored either way.
void CAdvancedSelection::selectProbe()
{
    storeControls();
    fields_.typeMode = 0;
    showFields();
    if (editProbe_ && !editProbe_(*fields_.probe)) {
        fields_.typeMode = 1;
        showFields();
    }
    store();
}

// Builds the list line: the join word (left out for the first rule), the negation, then the
// conditions separated by commas. An index outside rules_ throws, because of at().
std::string CAdvancedSelection::DescribeRule(int index) const
{
    const SSelectionRule& rule = rules_.at(static_cast<std::size_t>(index));
    std::string line;
    if (index > 0) {
        const int join = rule.join == SSelectionRule::Join::And ? str::RuleAnd
            : rule.join == SSelectionRule::Join::Or            ? str::RuleOr
                                                               : str::RuleXor;
        line += platform::loadString(static_cast<unsigned>(join));
    }
    if (rule.negate)
        line += platform::loadString(str::RuleNot);
    std::vector<std::string> conditions;
    if (rule.part > 0) {
        // Rule parts count from 1, so part 3 names index 2. A number beyond the document's parts
        // gets the placeholder, which avoids asking for a part that does not exist.
        const std::string name
            = rule.part <= doc_.GetScore().GetPartCount() ? partName(doc_, rule.part - 1) : std::string("(trix?)");
        conditions.push_back(platform::formatMessage(platform::loadString(str::PartQuoted), {name}));
    }
    if (rule.channel > 0) {
        conditions.push_back(
            platform::formatMessage(platform::loadString(str::MidiChannelPartName), {std::to_string(rule.channel)}));
    }
    if (platform::atoiCompat(rule.timeFrom) != 0 || platform::atoiCompat(rule.timeTo) != 0) {
        conditions.push_back(
            platform::formatMessage(platform::loadString(str::RuleFromTo), {rule.timeFrom, rule.timeTo}));
    }
    if (rule.typeMode == 0) {
        conditions.push_back(rule.probe->GetTypeName());
    } else if (rule.typeMode == 1) {
        conditions.push_back(platform::cformat("Note %s-%s, Vel %d-%d, Dur %d-%d", rule.noteFrom.c_str(),
            rule.noteTo.c_str(), rule.velocityFrom, rule.velocityTo, rule.durationFrom, rule.durationTo));
    }
    // A rule without conditions is described as covering all parts.
    if (conditions.empty())
        return line + platform::loadString(str::RuleAllParts);
    for (std::size_t i = 0; i < conditions.size(); ++i)
        line += (i > 0 ? ", " : "") + conditions[i];
    return line;
}

// Tells whether an element meets every condition of the rule, before negation, which the caller
// applies. Part and channel count from 1, with 0 for any; an element with a negative channel fails
// as soon as a channel is asked for.
bool CAdvancedSelection::matches(const SSelectionRule& rule, const STimeBounds& bounds, int part,
    const CMIDIevent& e) const
{
    if (rule.part != 0 && rule.part != part + 1)
        return false;
    if (rule.channel != 0 && (e.channel < 0 || rule.channel != e.channel + 1))
        return false;
    // The start is included and the end is not: with bounds 480 and 960, an element at 480 passes
    // and one at 960 fails. A missing bound leaves that side open.
    if ((bounds.from && e.time < *bounds.from) || (bounds.to && e.time >= *bounds.to))
        return false;
    // Only the type is compared; other data set in the probe plays no part.
    if (rule.typeMode == 0)
        return e.type == rule.probe->type;
    if (rule.typeMode != 1)
        return true;
    if (!isNote(e))
        return false;
    const ConstNoteView note = AsNote(e);
    // Pitch limits are included in the range, and an empty text sets no limit on its side.
    if (!rule.noteFrom.empty() && note.Key() < ParsePitchName(rule.noteFrom))
        return false;
    if (!rule.noteTo.empty() && note.Key() > ParsePitchName(rule.noteTo))
        return false;
    const int velocity = note.Velocity();
    // The upper limit counts only when it is above the lower one, so 64 to 0 means 64 or more, and
    // 0 to 0 lets every velocity from 0 up through. Durations below follow the same rule.
    if (velocity < rule.velocityFrom || (rule.velocityTo > rule.velocityFrom && velocity > rule.velocityTo))
        return false;
    return e.duration >= rule.durationFrom && (rule.durationTo <= rule.durationFrom || e.duration <= rule.durationTo);
}

// Applies the rules in list order, each to the selection left by the ones before. If rule 1
// selects A and B and rule 2 matches B and C, And leaves B, Or gives A, B and C, and Xor gives A
// and C. Without rules the selection is just cleared. Part 0 takes part here, unlike in the note
// selection.
void CAdvancedSelection::SelectMatching()
{
    doc_.ClearSelection();
    // Nothing is selected at the start, so an And in the first rule could never select anything.
    // The stored rule itself is changed.
    if (!rules_.empty())
        rules_.front().join = SSelectionRule::Join::Or;
    for (const SSelectionRule& rule : rules_) {
        STimeBounds bounds;
        // Positions are parsed once per rule, ahead of the element loops. An empty text leaves its
        // bound unset.
        if (!rule.timeFrom.empty())
            bounds.from = measures_.ParsePosition(rule.timeFrom);
        if (!rule.timeTo.empty())
            bounds.to = measures_.ParsePosition(rule.timeTo);
        for (int p = 0; p < doc_.GetScore().GetPartCount(); ++p) {
            CMIDItrack& part = *doc_.GetPart(p);
            for (int i = 0; i < part.GetSize(); ++i) {
                CMIDIevent& e = *part.GetAt(i);
                // Elements above level 0 are not tested against the rules, so a negated rule
                // cannot select them either; they end up deselected.
                if (e.level > 0) {
                    e.selected = 0;
                    continue;
                }
                // Comparing with negate flips the match when it is set: a match under a negated
                // rule gives false, a miss gives true.
                const bool result = matches(rule, bounds, p, e) != rule.negate;
                const bool current = e.selected != 0;
                const bool selected = rule.join == SSelectionRule::Join::And ? result && current
                    : rule.join == SSelectionRule::Join::Or                  ? result || current
                                                                             : result != current;
                // Called with false as well, because And and Xor can take away an element that an
                // earlier rule selected.
                doc_.Select(p, i, false, selected);
            }
        }
    }
}

} // namespace commands

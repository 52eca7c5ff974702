/*
 * Writes tempo, key and meter changes into part 0 and places tempo marks over a selected range.
 * Both commands follow one path: they prefill a dialog from the elements in force, run it modally,
 * and after OK open an undo step, edit part 0 and run those callbacks that are set. The meter and
 * tempo command sends its new elements through putGlobal, which decides between replacing the
 * element in force and working at the exact tick. The dialogs only hold values; they never touch
 * the document.
 */
#include "commands/meter_tempo.h"

#include "commands/dialog_texts.h"
#include "commands/measure_numbers.h"
#include "commands/meter_tempo_string_ids.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "model/element.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "render/vis_meas_creator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace commands {
namespace {

// The own (template level 0) element of `type` in force at `tick` in part
// 0; its index, or -1.
int elementInForce(CTirvonDoc& doc, std::uint16_t type, std::int32_t tick)
{
    CMIDItrack* global = doc.GetPart(0);
    if (global == nullptr)
        return -1;
    // The probe only carries the type and tick to search for and is never inserted.
    CMIDIevent probe(type);
    probe.time = tick;
    return global->FindLastOfTypeAt(probe);
}

// Puts `element` into part 0: mode 1 replaces the value in force at its tick
// (taking over that element's tick), mode 3 replaces what stands at exactly
// its tick.
void putGlobal(CTirvonDoc& doc, std::unique_ptr<CMIDIevent> element, int mode)
{
    // With nothing of the type in force yet, this mode falls through to the call at the end, and
    // the element is placed at its own tick.
    if (mode == CMeterTempoDialog::ModeChangeRecent) {
        const int recent = elementInForce(doc, element->TypeCode(), element->time);
        if (recent >= 0) {
            // The tick must be copied before the replacement, while the index still names the old
            // element. A tempo entered for tick 1920, with one in force since tick 480, thus lands
            // on 480.
            element->time = doc.GetPart(0)->GetAt(recent)->time;
            doc.ReplaceEvent(0, recent, std::move(element));
            return;
        }
    }
    doc.ReplaceSingletonEvent(0, AddMode::ReplaceSameTime, std::move(element));
}

} // namespace

// Turns a key name such as "F#" into its count of sharps, negative for flats. The name is a letter
// with an optional '#' or 'b'; anything else gives nullopt, which the command takes as "write no
// key".
std::optional<int> KeySignatureSharps(std::string_view name)
{
    if (name.empty() || name.size() > 2)
        return std::nullopt;
    int pitch = NoteLetterIndex(name[0]);
    if (pitch < 0)
        return std::nullopt;
    if (name.size() == 2) {
        if (name[1] == '#')
            ++pitch;
        else if (name[1] == 'b')
            --pitch;
        else
            return std::nullopt;
    }
    // Successive keys on the circle of fifths lie seven semitones apart;
    // the flat side takes up to five flats, F sharp major six sharps.
    int sharps = (7 * ((pitch + 12) % 12)) % 12;
    // Adding 12 above keeps a flattened pitch of 0 from going negative. A pitch of 7 gives 49 % 12
    // = 1 sharp; a pitch of 5 gives 35 % 12 = 11, which becomes -1, one flat; a pitch of 6 gives 6
    // and stays.
    if (sharps > 6)
        sharps -= 12;
    return sharps;
}

CMeterTempoDialog::CMeterTempoDialog(platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent)
{
    setWindowTitle(DialogText(str::MeterTempoTitle));
    auto* group = new QGroupBox(DialogText(str::MeterTempoGroup), this);
    auto* fields = new QGridLayout(group);
    const std::tuple<int, int, int> rows[] = {{kChangeMeterId, kMeterId, str::MeterTempoChangeMeter},
        {kChangeTempoId, kTempoId, str::MeterTempoChangeTempo}, {kChangeKeyId, kKeyId, str::MeterTempoChangeKey}};
    int row = 0;
    for (const auto& [boxId, editId, label] : rows) {
        auto* box = new QCheckBox(DialogText(label), this);
        auto* edit = new QLineEdit(this);
        edit->setFixedWidth(fontMetrics().averageCharWidth() * 10);
        addControl(boxId, box);
        addControl(editId, edit);
        fields->addWidget(box, row, 0);
        fields->addWidget(edit, row++, 1);
        connect(box, &QCheckBox::clicked, this, [this, boxId = boxId, editId = editId] { boxToggled(boxId, editId); });
    }
    // Two characters are also the longest name that KeySignatureSharps accepts.
    controlAs<QLineEdit>(kKeyId)->setMaxLength(2);
    auto* tickEdit = new QLineEdit(this);
    addControl(kTickId, tickEdit);
    auto* tickLabel = new QLabel(DialogText(str::MeterTempoTick), this);
    tickLabel->setBuddy(tickEdit);
    fields->addWidget(tickLabel, row, 0);
    fields->addWidget(tickEdit, row++, 1);
    for (const auto& [id, label, value] : {std::tuple{kChangeRecentId, str::MeterTempoChangeRecent, ModeChangeRecent},
             std::tuple{kInsertNewId, str::MeterTempoInsertNew, ModeInsertNew}}) {
        auto* radio = new QRadioButton(DialogText(label), this);
        addControl(id, radio);
        fields->addWidget(radio, row++, 0, 1, 2);
        connect(radio, &QRadioButton::clicked, this, [this, value = value] {
            mode = value;
            UpdateControls();
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The order matters when saving: changeTempo has to be read from its box before it decides whether
// the tempo field is read at all.
void CMeterTempoDialog::doDataExchange(platform::DataExchange& exchange)
{
    exchange.check(kChangeMeterId, changeMeter);
    exchange.text(kMeterId, meter);
    exchange.check(kChangeTempoId, changeTempo);
    // The range is a rule of a tempo that is to be written.
    if (exchange.saving() && !changeTempo)
        return exchangeRest(exchange);
    exchange.integer(kTempoId, tempo, 30, 300);
    exchangeRest(exchange);
}

// Both ways through doDataExchange end here; otherwise an unticked tempo box would leave the key
// and the tick unsaved.
void CMeterTempoDialog::exchangeRest(platform::DataExchange& exchange)
{
    exchange.check(kChangeKeyId, changeKey);
    exchange.text(kKeyId, key);
    exchange.text(kTickId, tick);
}

void CMeterTempoDialog::onInitDialog()
{
    DialogBase::onInitDialog();
    UpdateControls();
}

// Sets the radio buttons from the member mode, which their click handlers keep, and enables each
// edit by the live state of its box.
void CMeterTempoDialog::UpdateControls()
{
    // The boxes are read without the fields: a tempo out of range is
    // reported when OK writes it, not when the dialog opens or a box is ticked.
    controlAs<QRadioButton>(kChangeRecentId)->setChecked(mode == ModeChangeRecent);
    controlAs<QRadioButton>(kInsertNewId)->setChecked(mode == ModeInsertNew);
    control(kTempoId)->setEnabled(controlAs<QCheckBox>(kChangeTempoId)->isChecked());
    control(kMeterId)->setEnabled(controlAs<QCheckBox>(kChangeMeterId)->isChecked());
    control(kKeyId)->setEnabled(controlAs<QCheckBox>(kChangeKeyId)->isChecked());
}

void CMeterTempoDialog::boxToggled(int box, int edit)
{
    // The edit has to be enabled first, because a disabled edit would not take the focus below.
    UpdateControls();
    if (!controlAs<QCheckBox>(box)->isChecked())
        return;
    auto* line = controlAs<QLineEdit>(edit);
    line->selectAll();
    line->setFocus();
}

CTempoSignDialog::CTempoSignDialog(platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent)
{
    setWindowTitle(DialogText(str::TempoSignTitle));
    auto* edit = new QLineEdit(this);
    edit->setFixedWidth(fontMetrics().averageCharWidth() * 8);
    addControl(kTempoId, edit);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(DialogText(str::TempoSignTempo), this));
    row->addWidget(edit);
    row->addWidget(new QLabel(DialogText(str::TempoSignBpm), this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CTempoSignDialog::doDataExchange(platform::DataExchange& exchange)
{
    exchange.integer(kTempoId, tempo, 1, 1000);
}

bool RunMeterTempoCommand(SMeterTempoContext& context)
{
    CTirvonDoc& doc = context.doc;
    // A tick before the start counts as 0, for the lookups as well as for the position shown.
    const std::int32_t at = std::max<std::int32_t>(context.tick, 0);
    CMeterTempoDialog dialog(context.prompts);
    const STextConventions& conventions = doc.GetServices().texts;
    if (const int tempo = elementInForce(doc, tn_type::Tempo, at); tempo >= 0)
        dialog.tempo = doc.GetPart(0)->GetAt(tempo)->GetTempoBpm();
    if (const int meter = elementInForce(doc, tn_type::TimeSig, at); meter >= 0)
        dialog.meter = doc.GetPart(0)->GetAt(meter)->Describe(conventions);
    if (const int key = elementInForce(doc, tn_type::KeySig, at); key >= 0)
        dialog.key = doc.GetPart(0)->GetAt(key)->Describe(conventions);
    dialog.tick = context.measures.FormatPosition(at);
    // The dialog starts in the mode that works at the exact tick, so a plain OK leaves elements at
    // earlier ticks in place.
    dialog.mode = CMeterTempoDialog::ModeInsertNew;
    if (context.runner.runModal(dialog) != platform::kIdOk)
        return false;

    // Read before the first edit, because RefreshMeasureNumbers needs the numbering as it was
    // then.
    const SMeasureNumberFormat numbers = GetMeasureNumberFormat(doc);
    doc.BeginAction(str::MeterTempoStep);
    doc.RecordTrack(0);
    // Parsed once before part 0 changes, so the tempo, key and meter all start from the same tick.
    // A negative result becomes 0.
    const std::int32_t tick = std::max<std::int32_t>(context.measures.ParsePosition(dialog.tick), 0);
    if (dialog.changeTempo) {
        auto tempo = std::make_unique<CMIDIevent>(tn_type::Tempo);
        tempo->time = tick;
        tempo->SetTempoBpm(dialog.tempo);
        putGlobal(doc, std::move(tempo), dialog.mode);
    }
    if (dialog.changeKey) {
        // A text that names no key writes none.
        if (const std::optional<int> sharps = KeySignatureSharps(dialog.key)) {
            auto key = std::make_unique<CMIDIevent>(tn_type::KeySig);
            key->time = tick;
            // The count is stored as a byte, so one flat, -1, goes in as 255.
            AsKeySig(*key).SetSharpsByte(*sharps & 0xFF);
            key->ndata = 2;
            putGlobal(doc, std::move(key), dialog.mode);
        }
    }
    if (dialog.changeMeter) {
        auto meter = std::make_unique<CMIDIevent>(tn_type::TimeSig);
        meter->time = tick;
        // A text that is no time signature writes none.
        if (meter->SetTimeSignature(dialog.meter) == 0)
            putGlobal(doc, std::move(meter), dialog.mode);
    }
    // The new layout must be in place before the numbers are refreshed, since these are generated
    // from the measures of the present layout.
    if (context.layOutAgain)
        context.layOutAgain();
    // Refreshing replaces number texts in part 0, so a second layout follows when it did so. The
    // refresh stands before the callback test and therefore runs even when no layout callback is
    // set.
    if (dialog.changeMeter && RefreshMeasureNumbers(doc, numbers) && context.layOutAgain)
        context.layOutAgain();
    if (context.updateAllViews)
        context.updateAllViews();
    return true;
}

// An empty range, with start equal to end, is refused, as the mark would have no duration.
bool CanAddTempoSign(const CTirvonDoc& doc)
{
    int start = 0;
    int end = 0;
    return doc.GetSelection(&start, &end) == tn_select::Range && start < end;
}

// Builds the mark without inserting it, so that the caller can name the undo step after it first.
std::unique_ptr<CMIDIevent> MakeTempoMark(std::int32_t tick, std::int32_t duration, int bpm)
{
    auto mark = std::make_unique<CMIDIevent>(tn_type::Text);
    mark->time = tick;
    mark->duration = duration;
    mark->profile = "TEMPO";
    mark->text = std::to_string(bpm);
    // A text's one data word is its alignment.
    constexpr int kCentred = 2;
    mark->data[0] = kCentred;
    mark->ndata = 1;
    mark->attributes[tn_attr::TempoRange.key] = "1";
    mark->pos[0].Set(CObjPos::KindPage, 0, 0, 0, 0, false);
    return mark;
}

bool RunTempoSignCommand(SMeterTempoContext& context, std::function<void()> rebuildDrawObjects)
{
    CTirvonDoc& doc = context.doc;
    int start = 0;
    int end = 0;
    doc.GetSelection(&start, &end);
    CTempoSignDialog dialog(context.prompts);
    const int tempo = elementInForce(doc, tn_type::Tempo, start);
    // With no tempo in force at the start of the selection, the dialog offers 120.
    dialog.tempo = tempo >= 0 ? doc.GetPart(0)->GetAt(tempo)->GetTempoBpm() : 120;
    if (context.runner.runModal(dialog) != platform::kIdOk)
        return false;
    // The selection may have changed while the dialog was open.
    if (!CanAddTempoSign(doc) || dialog.tempo < 1 || dialog.tempo > 1000)
        return false;
    // The bounds are read again for the same reason. A selection from 960 to 2880 gives a mark at
    // 960 with a duration of 1920.
    doc.GetSelection(&start, &end);
    std::unique_ptr<CMIDIevent> mark = MakeTempoMark(start, end - start, dialog.tempo);
    // The step takes the mark by reference, so it has to begin before the mark is moved into the
    // document.
    doc.BeginEventAction(str::InsertStep, *mark);
    doc.InsertEvent(0, std::move(mark));
    if (rebuildDrawObjects)
        rebuildDrawObjects();
    if (context.updateAllViews)
        context.updateAllViews();
    return true;
}

} // namespace commands

/*
 * Runs the element dialog from building its controls to writing the result back. The constructor
 * makes the fixed controls; onInitDialog then adds the property pages, loads the element into them
 * and shows one. List rows, stacked pages and records_ grow together in AddPage, so currentIndex_
 * serves as the index into each and decides which page is checked and saved. Ending the dialog
 * normally moves the texts into members first, and the caller then lets ApplyToEvent write them
 * into its own element. Only editProfile changes the document directly, through a nested dialog
 * and ReplaceProfile.
 */
#include "commands/elem_edit.h"

#include "commands/dialog_units.h"
#include "commands/elem_edit_string_ids.h"
#include "commands/profile_combo.h"
#include "commands/profile_page.h"
#include "commands/property_pages_notation.h"
#include "commands/property_pages_notes.h"
#include "commands/property_pages_texts.h"
#include "commands/property_pages_values.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "model/bilingual.h"
#include "model/profile.h"
#include "model/program_records.h"
#include "render/vis_meas_creator.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/string_table.h"
#include "platform/text_case.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace commands {
namespace {

// An attribute value in the dump is cut after this many characters.
constexpr std::size_t kDumpValueLength = 400;

using PageMaker = std::unique_ptr<CPPDialog> (*)(const SPageServices&, std::uint16_t kind);

// Ignores the kind, and takes it only so that its address fits PageMaker beside MakeValue.
template <typename Page>
std::unique_ptr<CPPDialog> Make(const SPageServices& services, std::uint16_t)
{
    return std::make_unique<Page>(services);
}

// Passes the kind on, because one page class serves several kinds, such as PitchBend and KeySig,
// and each page must be told which one it edits.
std::unique_ptr<CPPDialog> MakeValue(const SPageServices& services, std::uint16_t kind)
{
    return std::make_unique<CPP_GenValue1>(services, kind);
}

// One entry of the type list. `make` is called anew for each dialog, so no page is shared between
// a dialog and the profile dialog nested in it.
struct SPageRow {
    std::uint16_t kind;
    int dialogId;
    PageMaker make;
};

// The kinds offered, in the order of the type list. Kinds that share a page
// class still get a page each.
const std::array<SPageRow, 42>& PageRows()
{
    using namespace tn_type;
    // The array size must equal the number of rows: a spare row would be filled with zeros, and
    // registerPages could then call its null `make`. Each kind stands here once, which loadElement
    // relies on to find a single matching page.
    static const std::array<SPageRow, 42> rows{{
        {Note, CPP_Note::kDialogId, &Make<CPP_Note>},
        {Program, CPP_Prog::kDialogId, &Make<CPP_Prog>},
        {ChannelAT, CPP_GenValue1::kDialogId, &MakeValue},
        {PitchBend, CPP_GenValue1::kDialogId, &MakeValue},
        {Aftertouch, CPP_Aftertouch::kDialogId, &Make<CPP_Aftertouch>},
        {Controller, CPP_GenValue2::kDialogId, &Make<CPP_GenValue2>},
        {Tempo, CPP_Tempo::kDialogId, &Make<CPP_Tempo>},
        {KeySig, CPP_GenValue1::kDialogId, &MakeValue},
        {TimeSig, CPP_TSig::kDialogId, &Make<CPP_TSig>},
        {SeqNo, CPP_GenValue1::kDialogId, &MakeValue},
        {Name, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {Instrument, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {Marker, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {CuePoint, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {ProgramName, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {DeviceName, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {MidiChannel, CPP_GenValue1::kDialogId, &MakeValue},
        {MidiPort, CPP_GenValue1::kDialogId, &MakeValue},
        {Lyric, CPP_SText::kDialogId, &Make<CPP_SText>},
        {Copyright, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {Title, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {SubTitle, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {Author, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {CatalogueNumber, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {MeasureBreak, CPP_GenValue1::kDialogId, &MakeValue},
        {Symbol, CPP_Symbol::kDialogId, &Make<CPP_Symbol>},
        {Slur, CPP_Slur::kDialogId, &Make<CPP_Slur>},
        {MeasureSetup, CPP_Meas::kDialogId, &Make<CPP_Meas>},
        {MeasureNumber, CPP_GenValue1::kDialogId, &MakeValue},
        {BeatlineCfg, CPP_TSigcfg::kDialogId, &Make<CPP_TSigcfg>},
        {Text, CPP_SText::kDialogId, &Make<CPP_SText>},
        {RichText, CPP_Text::kDialogId, &Make<CPP_Text>},
        {Line, CPP_Line::kDialogId, &Make<CPP_Line>},
        {Beatline, CPP_BeatLine::kDialogId, &Make<CPP_BeatLine>},
        {Beam, CPP_Beam::kDialogId, &Make<CPP_Beam>},
        {Stem, CPP_Stem::kDialogId, &Make<CPP_Stem>},
        {Ornament, CPP_Thrill::kDialogId, &Make<CPP_Thrill>},
        {Crescendo, CPP_CrDecr::kDialogId, &Make<CPP_CrDecr>},
        {Option, CPP_GenValue2::kDialogId, &Make<CPP_GenValue2>},
        {Template, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {StaffSetup, CPP_GenString::kDialogId, &Make<CPP_GenString>},
        {Profile, CPP_Profile::kDialogId, &Make<CPP_Profile>},
    }};
    return rows;
}

QString Shown(const std::string& cp1252)
{
    return ShownText(cp1252);
}

std::string Text(int id)
{
    return platform::loadString(static_cast<unsigned>(id));
}

// A strip of keyboard keys across the top of the dialog.
QPixmap BannerPicture(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(QColor(0x1f, 0x3a, 0x5f));
    QPainter painter(&picture);
    const int keyWidth = height / 2;
    const int top = height / 4;
    // White keys start 4 pixels in and stop before one would touch the right edge. With a height
    // of 28 a key is 14 wide and begins 7 from the top.
    for (int key = 0, x = 4; x + keyWidth < width; ++key, x += keyWidth) {
        // One pixel narrower than the step from key to key, so the background shows through as the
        // line between them.
        painter.fillRect(x, top, keyWidth - 1, height - top - 2, Qt::white);
        // The black keys of an octave follow C, D, F, G and A.
        const int inOctave = key % 7;
        if (inOctave != 2 && inOctave != 6)
            painter.fillRect(x + keyWidth * 2 / 3, top, keyWidth * 2 / 3, (height - top) / 2, Qt::black);
    }
    return picture;
}

// Puts `replacement` in the place of the profile element `original` of part
// 0 as one undo step. The replacement takes the place of the document's own
// profiles of its tick, kind and code; when it no longer has the original's
// code, kind or tick, the original itself goes too, so a renamed profile
// is not left twice.
void ReplaceProfile(CTirvonDoc& doc, CMIDIevent& original, std::unique_ptr<CMIDIevent> replacement)
{
    // Opened before the first change, so that the deletion and the insertion below are undone
    // together.
    doc.BeginEventAction(str::ChangeStep, original);
    // Codes are compared without regard to case: "LYRIC" changed to "Lyric" keeps its slot, while
    // "LYRIC" changed to "VERSE" does not, and the old element is then deleted. The comparison has
    // to come first, since `original` may no longer exist after DeleteEvent.
    const bool sameSlot = replacement->type == original.type && replacement->time == original.time
        && platform::equalNoCase(replacement->text, original.text);
    if (!sameSlot) {
        const int index = doc.IndexOfEvent(0, original);
        if (index >= 0)
            doc.DeleteEvent(0, index);
    }
    doc.ReplaceSingletonEvent(0, AddMode::ReplaceSameTime | ReplaceTest::Text, std::move(replacement));
}

// Without a document the pages work with default conventions. The constructor calls this while it
// initialises its members, so it takes the document as an argument.
STextConventions ConventionsOf(const CTirvonDoc* doc)
{
    return doc != nullptr ? doc->GetServices().texts : STextConventions{};
}

} // namespace

// The base class gets the prompts from the parameter before that is moved into services_.
// pageServices_ is built from services_ instead, as the parameter is moved from by then; this
// relies on services_ being declared before pageServices_.
CElemEdit::CElemEdit(CTirvonDoc* doc, const CVisMeasCreator* measures, SElemEditServices services, QWidget* parent)
    : DialogBase(kDialogId, services.prompts, parent), doc_(doc), measures_(measures), services_(std::move(services)),
      pageServices_{services_.prompts, services_.dialogs, ConventionsOf(doc), services_.programName}
{
    setWindowTitle(Shown(Text(str::ElemEditTitle)));
    buildControls();
}

CElemEdit::~CElemEdit() = default;

// Makes everything except the property pages. Those depend on kindChoice and on the element, which
// the caller sets after construction, so the page stack stays empty until onInitDialog.
void CElemEdit::buildControls()
{
    auto* banner = new QLabel(this);
    banner->setPixmap(BannerPicture(DialogUnitsAcross(*this, 420), DialogUnitsDown(*this, 14)));
    // The picture is drawn 420 units wide; scaling lets it fill the width that the layout finally
    // gives the dialog.
    banner->setScaledContents(true);
    banner->setFixedHeight(DialogUnitsDown(*this, 14));

    auto* types = new QListWidget(this);
    addControl(kTypeListId, types);
    auto* typeLabel = new QLabel(Shown(Text(str::ElemEditType)), this);
    typeLabel->setBuddy(types);
    auto* typeColumn = new QVBoxLayout;
    typeColumn->addWidget(typeLabel);
    typeColumn->addWidget(types, 1);

    auto* tick = new QLineEdit(this);
    tick->setFixedWidth(DialogUnitsAcross(*this, 60));
    addControl(kTickId, tick);
    auto* profiles = new CProfileComboBox(this);
    // Without a document nothing else is put into the combo, so this entry is what the disabled
    // control shows.
    profiles->addItem(Shown(Text(str::ElemEditNoProfile)));
    profiles->setMinimumContentsLength(20);
    addControl(kProfileId, profiles);
    auto* profileButton = new QPushButton(Shown(Text(str::ElemEditProfileButton)), this);
    // Keeps Enter from pressing this button when it has the focus.
    profileButton->setAutoDefault(false);
    profileButton->setFixedWidth(DialogUnitsAcross(*this, 20));
    addControl(kProfileButtonId, profileButton);
    auto* fields = new QHBoxLayout;
    auto* tickLabel = new QLabel(Shown(Text(str::ElemEditTick)), this);
    tickLabel->setBuddy(tick);
    auto* profileLabel = new QLabel(Shown(Text(str::ElemEditProfile)), this);
    profileLabel->setBuddy(profiles);
    fields->addWidget(tickLabel);
    fields->addWidget(tick);
    fields->addSpacing(DialogUnitsAcross(*this, 12));
    fields->addWidget(profileLabel);
    fields->addWidget(profiles, 1);
    fields->addWidget(profileButton);

    auto* frame = new QGroupBox(this);
    addControl(kFrameId, frame);
    // AddPage and showPage find this stack by searching the children of the frame, so it has to be
    // a child of the frame and the only stack directly reachable before any page is added.
    auto* stack = new QStackedWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(stack);
    // Lets eventFilter see double clicks on the frame.
    frame->installEventFilter(this);
    auto* pageColumn = new QVBoxLayout;
    pageColumn->addLayout(fields);
    pageColumn->addWidget(frame, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(typeColumn);
    body->addLayout(pageColumn, 1);

    auto* buttons = new QHBoxLayout;
    for (const auto& [id, label] : {std::pair{kIdDelete, str::ElemEditDelete},
             std::pair{kIdPrevious, str::ElemEditPrevious}, std::pair{kIdNext, str::ElemEditNext}}) {
        auto* button = new QPushButton(Shown(Text(label)), this);
        button->setAutoDefault(false);
        addControl(id, button);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(makeOkCancelButtons());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Choosing another kind only swaps the page; the element keeps its type until ApplyToEvent.
    connect(types, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showPage(row);
    });
    // Both signals are needed: picking the profile already shown does not change the index, yet
    // for several notes it means that all of them get that profile, and only `activated` reports
    // it. While onInitDialog fills the combo and selects an entry multiNote_ is still false, so
    // those index changes do not count as the user's.
    const auto profileChosen = [this] {
        if (multiNote_)
            profileChanged_ = true;
    };
    connect(profiles, &QComboBox::currentIndexChanged, this, profileChosen);
    connect(profiles, &QComboBox::activated, this, profileChosen);
    connect(profileButton, &QPushButton::clicked, this, [this] { editProfile(); });
    // Ends without retrieving the fields, so a text that cannot be read does not stop the user
    // from deleting the element.
    connect(controlAs<QPushButton>(kIdDelete), &QPushButton::clicked, this, [this] { endWith(kIdDelete); });
    connect(controlAs<QPushButton>(kIdPrevious), &QPushButton::clicked, this,
        [this] { endAfterRetrieving(kIdPrevious); });
    connect(controlAs<QPushButton>(kIdNext), &QPushButton::clicked, this, [this] { endAfterRetrieving(kIdNext); });
}

CProfileComboBox& CElemEdit::ProfileCombo() const
{
    return *controlAs<CProfileComboBox>(kProfileId);
}

// Null until a page has been chosen, as when the dialog runs without an element and no row was
// picked.
CPPDialog* CElemEdit::CurrentPage() const
{
    return currentIndex_ >= 0 ? records_[static_cast<std::size_t>(currentIndex_)].page : nullptr;
}

std::vector<std::uint16_t> CElemEdit::ListedKinds() const
{
    std::vector<std::uint16_t> kinds;
    for (const SEventItem& record : records_)
        kinds.push_back(record.kind);
    return kinds;
}

int CElemEdit::DoModal(platform::DialogRunner& runner)
{
    return runner.runModal(*this);
}

// Takes ownership in every case: a page that is turned down is destroyed on return, an accepted
// one passes to the stack. The pointer kept in records_ does not own it.
void CElemEdit::AddPage(std::uint16_t kind, int dialogId, std::unique_ptr<CPPDialog> page)
{
    if (!page)
        return;
    if (!kindChoice && (element_ == nullptr || kind != element_->type))
        return;
    // The page needs its owner to hand Enter and Escape on to EndFromPage.
    page->SetOwner(this);
    auto* stack = control(kFrameId)->findChild<QStackedWidget*>();
    CPPDialog* added = page.release();
    stack->addWidget(added);
    // Stored before the list row is added, because showPage looks up the record under the row
    // number.
    records_.push_back({kind, dialogId, added});
    controlAs<QListWidget>(kTypeListId)->addItem(Shown(TypeName(kind, 0)));
}

void CElemEdit::registerPages()
{
    for (const SPageRow& row : PageRows()) {
        // AddPage makes the same test, but testing here as well avoids building pages that would
        // be thrown away at once. With neither the kind choice nor an element, no page is made.
        if ((kindChoice || (element_ != nullptr && row.kind == element_->type)))
            AddPage(row.kind, row.dialogId, row.make(pageServices_, row.kind));
    }
}

// Measures the names in the list, so it has to run after the pages are registered. Horizontal
// scrolling is off, hence the room for the vertical bar: names of 120 pixels, a bar of 16 and a
// frame of 1 give 120 + 16 + 2 + 4 = 142.
void CElemEdit::fitTypeList()
{
    auto* types = controlAs<QListWidget>(kTypeListId);
    types->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int names = std::max(types->sizeHintForColumn(0), DialogUnitsAcross(*this, 60));
    types->setFixedWidth(names + types->verticalScrollBar()->sizeHint().width() + 2 * types->frameWidth() + 4);
}

// The order counts. Pages must exist before loadElement fills them, and the combo must hold its
// profiles before loadElement selects one. Multi-note mode comes last, because it switches the
// note page found among the registered pages and starts the recording of profile changes.
void CElemEdit::onInitDialog()
{
    registerPages();
    const bool isProfile = element_ != nullptr && element_->type == tn_type::Profile;
    if (doc_ != nullptr)
        ProfileCombo().FillProfiles(*doc_, !isProfile);
    else
        ProfileCombo().setEnabled(false);
    if (element_ != nullptr)
        loadElement();
    control(kIdDelete)->setVisible(!kindChoice);
    control(kIdPrevious)->hide();
    control(kIdNext)->hide();
    fitTypeList();
    // loadElement selects the list row with signals blocked, so the page has to be shown
    // explicitly.
    if (currentIndex_ >= 0)
        showPage(currentIndex_);
    if (noteCount > 1)
        enterMultiNoteMode();
}

void CElemEdit::loadElement()
{
    // Set before updateData(false), which copies it into the tick box.
    tickText_ = hasMeasures() ? measures_->FormatPosition(element_->time) : std::string();
    updateData(false);
    // A lyric without a profile is shown with "LYRIC". This is a local copy, so loading leaves the
    // element's own empty profile as it is.
    std::string code = element_->profile;
    if (code.empty() && element_->type == tn_type::Lyric)
        code = "LYRIC";
    if (doc_ != nullptr)
        ProfileCombo().SelectProfile(code);
    // Pages of other kinds are loaded from the element too, so one the user switches to has
    // already been given the element's data.
    int selected = -1;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        records_[i].page->LoadFromEvent(*element_);
        if (records_[i].kind == element_->type)
            selected = static_cast<int>(i);
    }
    // A kind without a page of its own gets a CPP_None page. AddPage cannot turn it down, since
    // the kind is the element's own, so back() is the new record. After the 42 pages of the table
    // it becomes index 42; without the kind choice it is alone at index 0.
    if (selected < 0) {
        AddPage(element_->type, CPP_None::kDialogId, std::make_unique<CPP_None>(pageServices_));
        records_.back().page->LoadFromEvent(*element_);
        selected = static_cast<int>(records_.size()) - 1;
    }
    currentIndex_ = selected;
    {
        // The row change would otherwise call showPage while loading is still under way.
        const QSignalBlocker quiet(control(kTypeListId));
        controlAs<QListWidget>(kTypeListId)->setCurrentRow(selected);
    }
    if (element_->type == tn_type::Profile) {
        setWindowTitle(Shown(profileTitle()));
        ProfileCombo().setEnabled(false);
        control(kProfileButtonId)->setEnabled(false);
    }
}

// The description in the user's language with the code behind it: "Verse" and "V1" give "Verse
// [V1]". When the extra data is absent or of another class, or the description is empty, the code
// stands in for it: "V1 [V1]". element_ must not be null.
std::string CElemEdit::profileTitle() const
{
    std::string description;
    if (const auto* style = dynamic_cast<const CED_Profile*>(element_->GetExtraData(tn_type::Profile)))
        description = PickLanguageText(style->description, pageServices_.texts.language);
    if (description.empty())
        description = element_->text;
    return platform::cformat("%s [%s]", description.c_str(), element_->text.c_str());
}

// Makes a page current for display, retrieving and saving alike. It runs at start and at each
// change of the list row, so it sets again whatever depends on the kind; an index outside the
// records is ignored.
void CElemEdit::showPage(int index)
{
    if (index < 0 || index >= static_cast<int>(records_.size()))
        return;
    currentIndex_ = index;
    const SEventItem& record = records_[static_cast<std::size_t>(index)];
    control(kFrameId)->findChild<QStackedWidget*>()->setCurrentWidget(record.page);
    if (!tickEditable)
        control(kTickId)->setEnabled(false);
    const bool profileEnabled = doc_ != nullptr && record.kind != tn_type::Profile;
    ProfileCombo().setEnabled(profileEnabled);
    // multiNote_ is tested here because a later change of kind would otherwise enable the button
    // that enterMultiNoteMode switched off.
    control(kProfileButtonId)->setEnabled(profileEnabled && !multiNote_);
    // The focus chain normally leads from the page to its first control. For a page without
    // controls it leads outside, so the page itself takes the focus and the keys still reach it.
    if (QWidget* first = record.page->nextInFocusChain(); first != nullptr && record.page->isAncestorOf(first))
        first->setFocus(Qt::OtherFocusReason);
    else
        record.page->setFocus(Qt::OtherFocusReason);
    const std::string typeName = TypeName(record.kind, 0);
    // The note count goes before the part caption: three notes give "3 notes - Properties" even
    // when a caption is set. A type named "Note" with the caption "Alto" gives "Change Note in
    // part Alto". The profile title further down replaces any of these.
    if (multiNote_)
        setWindowTitle(Shown(platform::formatMessage(Text(str::ElemEditNotesTitle), {std::to_string(noteCount)})));
    else if (!partCaption.empty())
        setWindowTitle(Shown(platform::formatMessage(Text(str::ElemEditChangeInPart), {typeName, partCaption})));
    else
        setWindowTitle(Shown(platform::formatMessage(Text(str::ChangeStep), {typeName, ""})));
    if (record.kind == tn_type::Profile && element_ != nullptr)
        setWindowTitle(Shown(profileTitle()));
}

// From here on a choice in the profile combo counts as a change. notePage_ is set only here, so
// GetChangedFieldMask has no note fields to report outside this mode.
void CElemEdit::enterMultiNoteMode()
{
    multiNote_ = true;
    setWindowTitle(Shown(platform::formatMessage(Text(str::ElemEditNotesTitle), {std::to_string(noteCount)})));
    control(kIdDelete)->hide();
    control(kProfileButtonId)->setEnabled(false);
    for (const SEventItem& record : records_) {
        if (auto* note = dynamic_cast<CPP_Note*>(record.page); note != nullptr && record.kind == tn_type::Note) {
            note->SetMultiNote();
            notePage_ = note;
        }
    }
}

// Covers the tick alone. The pages exchange their own fields, and ApplyToEvent reads the profile
// straight from the combo.
void CElemEdit::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kTickId, tickText_);
}

bool CElemEdit::hasMeasures() const
{
    // A layout without measures has no positions to show or read.
    return measures_ != nullptr && !measures_->IsEmpty();
}

// Checks the dialog's field first, then the page in front. Hidden pages are not read, so a bad
// text left on one of them does not block OK. Without a page the dialog's field alone decides.
bool CElemEdit::retrieveFields()
{
    if (!updateData(true))
        return false;
    CPPDialog* page = CurrentPage();
    return page == nullptr || page->updateData(true);
}

void CElemEdit::accept()
{
    // With Shift held down OK shows the dump, and the dialog stays open.
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)) {
        ShowAttributeDump();
        return;
    }
    if (retrieveFields())
        DialogBase::accept();
}

// Any result other than OK cancels without reading the page. A page that fails its check keeps the
// dialog open. The base class is called directly, so Shift+Enter inside a page does not bring up
// the dump as Shift+OK does.
void CElemEdit::EndFromPage(int result)
{
    if (result != platform::kIdOk) {
        reject();
        return;
    }
    CPPDialog* page = CurrentPage();
    if (page != nullptr && !page->updateData(true))
        return;
    DialogBase::accept();
}

void CElemEdit::endAfterRetrieving(int result)
{
    if (retrieveFields())
        endWith(result);
}

bool CElemEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control(kFrameId) && event->type() == QEvent::MouseButtonDblClick) {
        ShowAttributeDump();
        // True stops the double click here.
        return true;
    }
    return DialogBase::eventFilter(watched, event);
}

void CElemEdit::ShowAttributeDump()
{
    if (element_ == nullptr)
        return;
    // The dump shows the attributes as saving writes them, from a copy: the
    // element itself stays as the document holds it.
    const std::unique_ptr<CMIDIevent> shown = CMIDIevent::CopyKeepingExtraData(*element_);
    smf::FieldsToAttributes(*shown);
    std::string dump = "<tnElement>\n";
    // Only the shown text is cut: of a value with 1000 characters the first 400 appear, a shorter
    // one appears whole.
    for (const auto& [key, value] : shown->attributes)
        dump += "\t<attr type=\"" + key + "\">" + value.substr(0, kDumpValueLength) + "</attr>\n";
    dump += "</tnElement>";
    services_.prompts.show(dump, platform::PromptIcon::None, platform::PromptButtons::Ok);
}

// Call it after the dialog has ended with its fields retrieved, while the dialog object still
// exists: the tick comes from the last retrieved text, the page and the combo are read now.
// Without a current page the element stays unchanged.
void CElemEdit::ApplyToEvent(CMIDIevent& element)
{
    if (currentIndex_ < 0)
        return;
    const SEventItem& record = records_[static_cast<std::size_t>(currentIndex_)];
    // Saved and released while the element still has its old type; only then does the type change,
    // and the page writes its fields last.
    if (element.HasExtraData()) {
        element.SaveExtraData();
        element.ReleaseExtraData();
    }
    element.type = record.kind;
    record.page->SaveToEvent(element);
    if (hasMeasures() && record.kind != tn_type::Profile)
        element.time = measures_->ParsePosition(tickText_);
    if (doc_ != nullptr && record.kind != tn_type::Profile)
        element.profile = ProfileCombo().GetSelectedProfileName();
}

// A note count of 1 also yields 0, because notePage_ and profileChanged_ are set only in
// multi-note mode. Otherwise the page's bits and the profile bit are joined, so a changed profile
// alone gives just tn_note_field::Profile.
int CElemEdit::GetChangedFieldMask() const
{
    if (noteCount == 0 || currentIndex_ < 0)
        return 0;
    const int fields = notePage_ != nullptr ? notePage_->GetChangedFieldMask() : 0;
    return fields | (profileChanged_ ? tn_note_field::Profile : 0);
}

void CElemEdit::editProfile()
{
    // An unreadable field in this dialog has to be put right before the nested one opens.
    if (doc_ == nullptr || !retrieveFields())
        return;
    CMIDIevent* profile = ProfileCombo().ShownProfile();
    if (profile == nullptr)
        return;
    CElemEdit nested(doc_, measures_, services_, this);
    nested.SetEvent(profile);
    if (nested.DoModal(services_.dialogs) != platform::kIdOk)
        return;
    // The nested dialog's result goes into a copy, so the profile in the document stays as it was
    // until ReplaceProfile opens the undo step.
    std::unique_ptr<CMIDIevent> clone = CMIDIevent::CopyKeepingExtraData(*profile);
    nested.ApplyToEvent(*clone);
    // Taken before the clone is moved away; it may be a new code if the user renamed the profile.
    const std::string code = clone->text;
    ReplaceProfile(*doc_, *profile, std::move(clone));
    // ShownProfile hands out an element of the document, and the replacement may have removed that
    // very one, so the combo is filled again before the code is selected.
    ProfileCombo().FillProfiles(*doc_, true);
    ProfileCombo().SelectProfile(code);
}

} // namespace commands

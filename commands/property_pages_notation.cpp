/*
 * Loads, shows and saves symbols, slurs, crescendo and diminuendo marks, lines and ornaments, one
 * page for each kind. A page copies the element's values into members on load and writes them back
 * on save. Numbers, check boxes and radio buttons pass through doDataExchange, while position
 * fields and combo choices bypass it and are kept current by their own click and index handlers.
 * Loading selects combo rows with signals blocked and then updates the matching member itself; -1
 * there stands for a value that the list lacks, which lets saving keep the original.
 */
#include "commands/property_pages_notation.h"

#include "commands/elem_edit_string_ids.h"
#include "commands/notation_pages_string_ids.h"
#include "commands/objpos_dialog.h"
#include "model/element_views.h"
#include "model/string_ids.h"
#include "model/symbols.h"
#include "platform/string_table.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <climits>
#include <string_view>
#include <utility>
#include <vector>

namespace commands {
namespace {

// The symbol preview shows the layout's symbol font at this size.
constexpr int kPreviewPoints = 18;
constexpr const char* kSymbolFontFamily = "TirvonSymbols Normal";

// Bit of a slur's type word that draws it dashed.
constexpr std::int32_t kDashedSlurBit = 2;
// A slur keeps at least this many words: its type word is the sixth.
constexpr int kSlurWords = 6;

// Data word 0 of an ornament is its shape; the model has no view of the
// kind, so the word is named here.
constexpr int kOrnamentShapeWord = 0;

// The display names of the symbol-table rows, in table order: the text
// before each comma or line break, up to the first piece that is empty or
// has no separator after it.
std::vector<std::string> SymbolDisplayNames()
{
    const std::string list = platform::loadString(str::SymbolDisplayNames);
    std::vector<std::string> names;
    std::string::size_type start = 0;
    for (;;) {
        // With "A,B\nC" the result is A and B, since C has no separator after it; "A,,B," stops
        // after A.
        const std::string::size_type end = list.find_first_of(",\n", start);
        if (end == std::string::npos || end == start)
            return names;
        names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
}

// An index outside the list clears the selection. The blocked signal keeps the pages' index
// handlers from running, so the caller has to update its own member afterwards.
void SelectQuietly(QComboBox& combo, int index)
{
    const QSignalBlocker quiet(combo);
    combo.setCurrentIndex(index >= 0 && index < combo.count() ? index : -1);
}

void AddPositionRow(QGridLayout& grid, int row, const CPositionField& field)
{
    grid.addWidget(field.Button(), row, 0);
    grid.addWidget(field.Description(), row, 1, 1, -1);
}

} // namespace

// One string holds a whole list, a line per entry. The order of the lines matters, since the pages
// derive the stored shape numbers from the row.
QStringList DialogLines(int id)
{
    return DialogText(id).split(QLatin1Char('\n'));
}

// --- position fields ---------------------------------------------------------------

CPositionField::CPositionField(CPPDialog& page, const SPageServices& services, int buttonId, int textId, int label)
    : page_(page), services_(services), button_(new QPushButton(DialogText(label), &page)),
      description_(new QLabel(&page))
{
    button_->setAutoDefault(false);
    description_->setWordWrap(true);
    page.addControl(buttonId, button_);
    page.addControl(textId, description_);
    // The lambda holds the field's address, so the field has to stay where it was constructed. The
    // page as context object ends the connection when the page goes.
    QObject::connect(button_, &QPushButton::clicked, &page, [this] { edit(); });
}

void CPositionField::Load(const CObjPos& position)
{
    position_ = position;
    show();
}

void CPositionField::show()
{
    description_->setText(ShownText(position_.GetDescription(services_.texts.measurement)));
}

// The typed fields are retrieved before the dialog opens, and a failed check keeps it shut. The
// edit changes position_ alone; the element gets the result when the page's SaveToEvent asks for
// Position().
void CPositionField::edit()
{
    if (!page_.updateData(true))
        return;
    if (EditObjPos(position_, true, services_.texts.measurement, services_.dialogs, services_.prompts, &page_))
        show();
    page_.updateData(false);
}

// --- symbols ---------------------------------------------------------------------------

CPP_Symbol::CPP_Symbol(const SPageServices& services)
    : CPPDialog(kDialogId, services.prompts),
      position_(*this, services, kPositionId, kPositionTextId, str::NotationPosition)
{
    QGridLayout* grid = addGrid();
    AddPositionRow(*grid, 0, position_);
    auto* symbols = new QComboBox(this);
    symbols->setMaxVisibleItems(20);
    addControl(kSymbolId, symbols);
    auto* symbolLabel = new QLabel(DialogText(str::NotationSymbol), this);
    symbolLabel->setBuddy(symbols);
    grid->addWidget(symbolLabel, 1, 0);
    grid->addWidget(symbols, 1, 1);
    auto* preview = new QLabel(this);
    QFont font(QString::fromLatin1(kSymbolFontFamily));
    font.setPointSize(kPreviewPoints);
    preview->setFont(font);
    preview->setMinimumHeight(QFontMetrics(font).height());
    addControl(kPreviewId, preview);
    grid->addWidget(new QLabel(DialogText(str::NotationPreview), this), 2, 0);
    grid->addWidget(preview, 2, 1);
    grid->setColumnStretch(1, 1);
    connect(symbols, &QComboBox::currentIndexChanged, this, [this] { symbolChosen(); });
}

// The list is rebuilt at each load, so it is cleared first. Unblocked, clearing and adding would
// run symbolChosen and overwrite symbol_ and custom_.
void CPP_Symbol::fillSymbols()
{
    auto* symbols = controlAs<QComboBox>(kSymbolId);
    const QSignalBlocker quiet(symbols);
    symbols->clear();
    for (const std::string& name : SymbolDisplayNames())
        symbols->addItem(ShownText(name));
}

void CPP_Symbol::LoadFromEvent(CMIDIevent& element)
{
    fillSymbols();
    position_.Load(element.pos[0]);
    auto* symbols = controlAs<QComboBox>(kSymbolId);
    const int row = CTirvonSymbol::IndexOfName(element.text);
    custom_.clear();
    // A table row counts only if the list shows it: with 40 names listed, row 45 is treated like
    // an unknown name and its text goes to custom_.
    if (row >= 0 && row < symbols->count()) {
        symbol_ = row;
    } else if (element.text.empty()) {
        symbol_ = 0;
    } else {
        // An octave mark or an identifier the table does not know: kept as it is.
        symbol_ = -1;
        custom_ = element.text;
    }
    SelectQuietly(*symbols, symbol_);
    // Called by hand because the selection above was made silently. With no row selected it
    // returns before custom_ is overwritten, so an unknown name survives.
    symbolChosen();
}

void CPP_Symbol::symbolChosen()
{
    updateData(true);
    auto* symbols = controlAs<QComboBox>(kSymbolId);
    symbol_ = symbols->currentIndex();
    auto* preview = controlAs<QLabel>(kPreviewId);
    if (symbol_ < 0) {
        preview->clear();
        return;
    }
    custom_ = TypedText(symbols->currentText());
    // The combo's index serves directly as the table row, which holds only while the display names
    // follow the table's order.
    const SSymbolRow& row = CTirvonSymbol::Rows()[static_cast<std::size_t>(symbol_)];
    QString glyphs;
    // A zero glyph is skipped, so a row with one glyph gives a preview of one character.
    for (const char glyph : {row.glyph1, row.glyph2}) {
        if (glyph != 0)
            glyphs += QChar::fromLatin1(glyph);
    }
    preview->setText(glyphs);
}

void CPP_Symbol::SaveToEvent(CMIDIevent& element)
{
    element.pos[0] = position_.Position();
    // The table's own name is stored, not the display name from the list. Without a chosen row,
    // the name kept at load goes back unchanged.
    element.text = symbol_ >= 0 ? std::string(CTirvonSymbol::Rows()[static_cast<std::size_t>(symbol_)].name) : custom_;
    element.ndata = 0;
}

// --- slurs -------------------------------------------------------------------------------

CPP_Slur::CPP_Slur(const SPageServices& services)
    : CPPDialog(kDialogId, services.prompts),
      start_(*this, services, kStartId, kStartTextId, str::PagePosition),
      end_(*this, services, kEndId, kEndTextId, str::PagePosition),
      middle_(*this, services, kMiddleId, kMiddleTextId, str::PagePosition)
{
    QGridLayout* grid = addGrid();
    addEdit(*grid, 0, 0, kViaId, str::NotationVia, 8);
    addEdit(*grid, 1, 0, kDurationId, str::PageDuration, 8);
    AddPositionRow(*grid, 2, start_);
    AddPositionRow(*grid, 3, end_);
    AddPositionRow(*grid, 4, middle_);
    auto* dashed = new QCheckBox(DialogText(str::NotationDashed), this);
    addControl(kDashedId, dashed);
    grid->addWidget(dashed, 5, 0, 1, -1);
    grid->setColumnStretch(1, 1);
}

void CPP_Slur::LoadFromEvent(CMIDIevent& element)
{
    const ConstSlurView slur = AsSlur(std::as_const(element));
    via_ = slur.Via();
    duration_ = element.duration;
    dashed_ = (slur.SlurType() & kDashedSlurBit) != 0;
    start_.Load(element.pos[0]);
    // Slot 2 is the end and slot 1 the middle, although the page lists the end first; SaveToEvent
    // has to use the same slots.
    end_.Load(element.pos[2]);
    middle_.Load(element.pos[1]);
    updateData(false);
}

void CPP_Slur::SaveToEvent(CMIDIevent& element)
{
    const SlurView slur = AsSlur(element);
    slur.SetVia(via_);
    element.duration = duration_;
    // Just the dashed bit changes and the others are kept: type 5 becomes 7 when dashed, and 7
    // goes back to 5 when not.
    slur.SetSlurType(dashed_ ? slur.SlurType() | kDashedSlurBit : slur.SlurType() & ~kDashedSlurBit);
    slur.KeepWords(kSlurWords);
    element.pos[0] = start_.Position();
    element.pos[2] = end_.Position();
    element.pos[1] = middle_.Position();
}

// The three positions are absent because their fields show and keep their own values. Via and
// duration are limited to 0 and above.
void CPP_Slur::doDataExchange(platform::DataExchange& exchange)
{
    exchange.integer(kViaId, via_, 0, INT_MAX);
    exchange.integer(kDurationId, duration_, 0, INT_MAX);
    exchange.check(kDashedId, dashed_);
}

// --- crescendo and diminuendo ------------------------------------------------------------

CPP_CrDecr::CPP_CrDecr(const SPageServices& services)
    : CPPDialog(kDialogId, services.prompts),
      position_(*this, services, kPositionId, kPositionTextId, str::PagePosition)
{
    QGridLayout* grid = addGrid();
    AddPositionRow(*grid, 0, position_);
    addEdit(*grid, 1, 0, kDurationId, str::PageDuration, 8);
    auto* group = new QButtonGroup(this);
    int row = 2;
    for (const auto& [id, label] : {std::pair{kCrescendoId, str::NotationCrescendo},
             std::pair{kDiminuendoId, str::NotationDiminuendo}}) {
        auto* radio = new QRadioButton(DialogText(label), this);
        group->addButton(radio);
        addControl(id, radio);
        grid->addWidget(radio, row++, 0, 1, -1);
    }
    grid->setColumnStretch(1, 1);
}

void CPP_CrDecr::LoadFromEvent(CMIDIevent& element)
{
    position_.Load(element.pos[0]);
    // A nonzero kind is folded to 1, since direction_ has two radio buttons to match; a stored 3
    // is therefore saved as 1.
    direction_ = AsCrescendo(std::as_const(element)).Kind() != 0 ? 1 : 0;
    duration_ = element.duration;
    updateData(false);
}

void CPP_CrDecr::SaveToEvent(CMIDIevent& element)
{
    element.pos[0] = position_.Position();
    AsCrescendo(element).SetKind(direction_);
    element.duration = duration_;
    // Set to 1 whatever the element held before, which leaves the kind as its single data word.
    element.ndata = 1;
}

void CPP_CrDecr::doDataExchange(platform::DataExchange& exchange)
{
    exchange.integer(kDurationId, duration_, 0, INT_MAX);
    exchange.radio(kCrescendoId, 2, direction_);
}

// --- lines -------------------------------------------------------------------------------

CPP_Line::CPP_Line(const SPageServices& services)
    : CPPDialog(kDialogId, services.prompts),
      start_(*this, services, kStartId, kStartTextId, str::NotationStartAt),
      end_(*this, services, kEndId, kEndTextId, str::NotationEndAt)
{
    QGridLayout* grid = addGrid();
    AddPositionRow(*grid, 0, start_);
    AddPositionRow(*grid, 1, end_);
    addEdit(*grid, 2, 0, kDurationId, str::PageDuration, 8);
    auto* shapes = new QComboBox(this);
    shapes->addItems(DialogLines(str::NotationLineShapes));
    addControl(kShapeId, shapes);
    auto* shapeLabel = new QLabel(DialogText(str::PageShape), this);
    shapeLabel->setBuddy(shapes);
    grid->addWidget(shapeLabel, 3, 0);
    grid->addWidget(shapes, 3, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    // Connected after the items are added, so filling the list does not set shape_.
    connect(shapes, &QComboBox::currentIndexChanged, this, [this](int index) { shape_ = index; });
}

void CPP_Line::LoadFromEvent(CMIDIevent& element)
{
    start_.Load(element.pos[0]);
    end_.Load(element.pos[1]);
    duration_ = element.duration;
    auto* shapes = controlAs<QComboBox>(kShapeId);
    // Styles count from 1 and rows from 0, so style 1 selects row 0. Style 0 gives -1 and a style
    // past the list gives too high a row; both end with no selection.
    SelectQuietly(*shapes, AsLine(std::as_const(element)).Style() - 1);
    // Read back from the box instead of computed, so that it is -1 for a style without a row, as
    // the test in SaveToEvent needs.
    shape_ = shapes->currentIndex();
    updateData(false);
}

void CPP_Line::SaveToEvent(CMIDIevent& element)
{
    element.pos[0] = start_.Position();
    element.pos[1] = end_.Position();
    element.duration = duration_;
    element.ndata = 1;
    // A style the list does not offer (a bracket) stays until a shape is chosen.
    if (shape_ >= 0)
        AsLine(element).SetStyle(shape_ + 1);
}

// The shape is left out because the index handler keeps shape_ current.
void CPP_Line::doDataExchange(platform::DataExchange& exchange)
{
    exchange.integer(kDurationId, duration_, 0, INT_MAX);
}

// --- ornaments -------------------------------------------------------------------------

CPP_Thrill::CPP_Thrill(const SPageServices& services)
    : CPPDialog(kDialogId, services.prompts),
      position_(*this, services, kPositionId, kPositionTextId, str::PagePosition)
{
    QGridLayout* grid = addGrid();
    AddPositionRow(*grid, 0, position_);
    addEdit(*grid, 1, 0, kDurationId, str::PageDuration, 8);
    auto* shapes = new QComboBox(this);
    shapes->setEditable(true);
    // Typed text must not become an entry: the index of an added row would be saved as a shape
    // number.
    shapes->setInsertPolicy(QComboBox::NoInsert);
    shapes->addItems(DialogLines(str::NotationOrnamentShapes));
    addControl(kShapeId, shapes);
    auto* shapeLabel = new QLabel(DialogText(str::PageShape), this);
    shapeLabel->setBuddy(shapes);
    grid->addWidget(shapeLabel, 2, 0);
    grid->addWidget(shapes, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    connect(shapes, &QComboBox::currentIndexChanged, this, [this](int index) { shape_ = index; });
}

void CPP_Thrill::LoadFromEvent(CMIDIevent& element)
{
    position_.Load(element.pos[0]);
    duration_ = element.duration;
    auto* shapes = controlAs<QComboBox>(kShapeId);
    // Here the stored shape is the row itself, without the offset used for lines: 0 selects the
    // first entry, and a negative number or one past the end selects none.
    SelectQuietly(*shapes, element.data[kOrnamentShapeWord]);
    shape_ = shapes->currentIndex();
    updateData(false);
}

void CPP_Thrill::SaveToEvent(CMIDIevent& element)
{
    element.duration = duration_;
    element.pos[0] = position_.Position();
    // A shape the list does not hold is kept until one is chosen.
    if (shape_ >= 0)
        element.data[kOrnamentShapeWord] = shape_;
    // The shape word stays in use also when the test above left it untouched.
    element.ndata = 1;
}

// Text typed into the shape box is not retrieved here; it matters to shape_ only if it changes the
// box's index.
void CPP_Thrill::doDataExchange(platform::DataExchange& exchange)
{
    exchange.integer(kDurationId, duration_, 0, INT_MAX);
}

} // namespace commands

/*
 * Lets the user pick, copy, remove or open a template and choose the default one. The chooser
 * keeps the loaded template documents in templates_, and a table row is an index into it, so each
 * reload is followed by a new fill of the list. Selecting a row leads to showRow, which updates
 * the preview document, if there is one, and the description. chosenCode_ carries the preselected
 * code in and the result out, while defaultCode_ mirrors the setting. CAppTemplateDialogs wires
 * the chooser to its callbacks and returns no value when it is cancelled.
 */
#include "commands/template_select.h"

#include "commands/dialog_texts.h"
#include "commands/elem_edit.h"
#include "commands/no_template_dialog.h"
#include "commands/staff_bands.h"
#include "commands/template_string_ids.h"
#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "model/bilingual.h"
#include "model/element_types.h"
#include "model/length_text.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/string_table.h"
#include "platform/text_case.h"
#include "platform/text_encoding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace commands {
namespace {

// The text of the first element of `type` in part 0 at tick 0; empty when
// there is none.
std::string textAtStart(const CTirvonDoc& doc, std::uint16_t type, int part = 0)
{
    // A part the score does not have counts as one without the text, so callers need not check the
    // part count.
    if (part >= doc.GetScore().GetPartCount())
        return {};
    for (const auto& e : doc.GetScore().parts[static_cast<std::size_t>(part)]->GetElements()) {
        // Stopping here relies on the elements being in time order; a match after the first later
        // element would not be found.
        if (e->time > 0)
            break;
        if (e->TypeCode() == type)
            return e->text;
    }
    return {};
}

std::string noteName(std::int32_t key, const STextConventions& conventions)
{
    // A temporary note event does the naming, so the name follows the same text conventions as
    // notes elsewhere. Keys are limited first: 130 is named as 127 and -5 as 0, where a bare cast
    // to eight bits would wrap.
    CMIDIevent note(tn_type::Note, static_cast<std::uint8_t>(std::clamp(key, 0, 127)));
    return note.Describe(conventions);
}

std::string lengthText(std::int32_t length, MeasurementSystem system)
{
    CmmString shownLength;
    shownLength.FormatLength(length, system);
    return shownLength.text();
}

std::string bandKindWord(std::int32_t kind)
{
    // Other kinds give an empty word, which DescribeTemplate prints as nothing at the end of the
    // band's line.
    if (kind == tn_band::Guitar)
        return platform::loadString(str::BandKindGuitar);
    if (kind == tn_band::Accordion)
        return platform::loadString(str::BandKindAccordion);
    return {};
}

QTableWidgetItem* readOnlyItem(const std::string& content)
{
    auto* item = new QTableWidgetItem(ShownText(content));
    // Clears just the editable bit; the cell can still be selected, which the row selection needs.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The list is tall enough for every template up to this many, so none hides below a scroll.
constexpr int kFewestRowsShown = 8;
// With 3 templates the list is 8 rows tall, with 12 it shows all 12, and with 20 it shows 16 and
// scrolls for the rest.
constexpr int kMostRowsShown = 16;

void fitListHeight(QTableWidget& list)
{
    const int rows = std::clamp(list.rowCount(), kFewestRowsShown, kMostRowsShown);
    // Room for the horizontal scroll bar is always included, so that its appearance does not cover
    // the last row.
    int height = list.horizontalHeader()->sizeHint().height() + 2 * list.frameWidth()
        + list.horizontalScrollBar()->sizeHint().height();
    // Rows that exist are measured; the empty ones up to the minimum count with the default
    // height.
    for (int row = 0; row < rows; ++row)
        height += row < list.rowCount() ? list.rowHeight(row) : list.verticalHeader()->defaultSectionSize();
    list.setMinimumHeight(height);
}

using StaffSetupEditor = std::function<std::optional<std::string>(const std::string&)>;

} // namespace

CTemplateSelect::CTemplateSelect(const SDocServices& services, platform::DialogRunner& runner,
    platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), services_(services), runner_(runner), prompts_(prompts),
      defaultCode_(GetDefaultTemplateCode(services.settings))
{
    setWindowTitle(DialogText(str::TemplateSelectTitle));
    auto* list = new QTableWidget(this);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setShowGrid(true);
    list->verticalHeader()->hide();
    list->setMinimumWidth(fontMetrics().averageCharWidth() * 80);
    auto* info = new QPlainTextEdit(this);
    info->setReadOnly(true);
    info->setMinimumHeight(fontMetrics().height() * 8);
    addControl(kListId, list);
    addControl(kInfoId, info);

    auto* buttons = new QHBoxLayout;
    const std::pair<int, int> actions[] = {{kSetDefaultId, str::TemplateSetDefault}, {kEditId, str::TemplateEdit},
        {kCopyId, str::TemplateCopy}, {kRemoveId, str::TemplateRemove}};
    for (const auto& [id, label] : actions) {
        auto* button = new QPushButton(DialogText(label), this);
        // In a QDialog an auto-default button can take the Enter key. Switching that off keeps
        // Enter from starting an action such as Remove.
        button->setAutoDefault(false);
        addControl(id, button);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(makeOkCancelButtons());
    connect(static_cast<QPushButton*>(control(kSetDefaultId)), &QPushButton::clicked, this, [this] { setAsDefault(); });
    connect(static_cast<QPushButton*>(control(kEditId)), &QPushButton::clicked, this, [this] { editTemplate(); });
    connect(static_cast<QPushButton*>(control(kCopyId)), &QPushButton::clicked, this, [this] { copyTemplate(); });
    connect(static_cast<QPushButton*>(control(kRemoveId)), &QPushButton::clicked, this, [this] { removeTemplate(); });
    // This connection drives the preview and description; code that changes the selection with
    // signals blocked has to call showRow itself.
    connect(list, &QTableWidget::itemSelectionChanged, this, [this] { showRow(selectedRow()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(info);
    layout->addLayout(buttons);
}

CTemplateSelect::~CTemplateSelect() = default;

void CTemplateSelect::SetPreviewDocument(CTirvonDoc* preview, RefreshPreview refresh)
{
    // The preview is held by a plain pointer and not owned, so it must outlive its use by this
    // dialog. Null leaves the chooser without a preview.
    preview_ = preview;
    refreshPreview_ = std::move(refresh);
}

void CTemplateSelect::SetStaffSetupEditor(StaffSetupEditor editor)
{
    staffSetupEditor_ = std::move(editor);
}

int CTemplateSelect::LoadTemplates(bool reload)
{
    // Without reload the documents already held are kept, but an empty list is loaded again on the
    // next call. Clearing destroys the documents, so references into templates_ must not be used
    // after a reload.
    if (reload)
        templates_.clear();
    if (templates_.empty())
        templates_ = LoadTemplateDocuments(services_);
    return static_cast<int>(templates_.size());
}

std::string CTemplateSelect::codeOf(int row) const
{
    // Accepts the -1 of selectedRow and gives an empty code for it. The row is used directly as an
    // index, so the table must keep the order of templates_ and must not be sorted.
    if (row < 0 || row >= static_cast<int>(templates_.size()))
        return {};
    return TemplateCodeFromPath(templates_[static_cast<std::size_t>(row)]->GetPathName());
}

int CTemplateSelect::selectedRow() const
{
    const auto rows = controlAs<QTableWidget>(kListId)->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CTemplateSelect::fillList()
{
    auto* list = controlAs<QTableWidget>(kListId);
    // Filling and selecting would otherwise send itemSelectionChanged and run showRow on a
    // half-filled list. It is called once at the end instead.
    const QSignalBlocker quiet(list);
    list->clear();
    const std::vector<std::string> titles = SplitAtColons(platform::loadString(str::TemplateColumns));
    list->setColumnCount(static_cast<int>(titles.size()));
    QStringList headers;
    for (const std::string& title : titles)
        headers << ShownText(title);
    list->setHorizontalHeaderLabels(headers);
    list->setRowCount(static_cast<int>(templates_.size()));
    const std::string& language = services_.texts.language;
    int chosenRow = -1;
    for (int row = 0; row < static_cast<int>(templates_.size()); ++row) {
        CTirvonDoc& doc = *templates_[static_cast<std::size_t>(row)];
        const std::string code = codeOf(row);
        auto* description = readOnlyItem(PickLanguageText(doc.GetTitleTexts().title, language));
        // Adds the check box that marks the default template; the cell itself stays read-only.
        description->setFlags(description->flags() | Qt::ItemIsUserCheckable);
        list->setItem(row, 0, description);
        list->setItem(row, 1, readOnlyItem(std::to_string(doc.GetLayout().GetBandCount())));
        list->setItem(row, 2, readOnlyItem(code));
        list->setItem(row, 3, readOnlyItem(platform::upperCase(textAtStart(doc, tn_type::Template))));
        // If no template has this code, chosenRow stays -1: nothing gets selected and the
        // description is emptied.
        if (code == chosenCode_)
            chosenRow = row;
    }
    checkDefaultRows();
    list->resizeColumnsToContents();
    for (int column = 0; column < list->columnCount(); ++column)
        list->setColumnWidth(column, list->columnWidth(column) + 15);
    fitListHeight(*list);
    if (chosenRow >= 0) {
        list->selectRow(chosenRow);
        list->setCurrentCell(chosenRow, 0);
        list->scrollToItem(list->item(chosenRow, 0));
    }
    showRow(chosenRow);
}

void CTemplateSelect::checkDefaultRows()
{
    auto* list = controlAs<QTableWidget>(kListId);
    const QSignalBlocker quiet(list);
    // Nothing reads the check boxes back. The user can toggle one, but this does not change the
    // default, and the next run of this loop restores the mark from defaultCode_.
    for (int row = 0; row < list->rowCount(); ++row) {
        if (QTableWidgetItem* item = list->item(row, 0))
            item->setCheckState(codeOf(row) == defaultCode_ ? Qt::Checked : Qt::Unchecked);
    }
}

std::string CTemplateSelect::DescribeTemplate(int row) const
{
    if (row < 0 || row >= static_cast<int>(templates_.size()))
        return {};
    CTirvonDoc& doc = *templates_[static_cast<std::size_t>(row)];
    const STextConventions& conventions = services_.texts;
    std::string info = platform::loadString(str::TemplateTracks) + "\r\n  ";
    std::string names;
    // Starts at 1 because part 0 holds the global elements, such as the title and staff setup, and
    // is not listed as a track.
    for (int part = 1; part < doc.GetScore().GetPartCount(); ++part)
        names += PickLanguageText(textAtStart(doc, tn_type::Name, part), conventions.language) + ", ";
    // Drops the last separator: "Right, Left, " has 13 characters and is cut to 11. The test keeps
    // the subtraction from wrapping around when the template has no tracks.
    if (names.size() >= 2)
        names.resize(names.size() - 2);
    info += names + "\r\n" + platform::loadString(str::TemplateBars) + "\r\n";
    // The bands are built anew from the template's staff setup text, so the description shows what
    // that text defines.
    const std::unique_ptr<CLayoutGenerator> bands = StaffBandsOf(doc);
    for (int band = 0; band < bands->GetBandCount(); ++band) {
        const SBarLayoutInfo& each = bands->GetBand(band);
        info += platform::cformat("  - %s: %s - %s, %s %s %s\r\n",
            PickLanguageText(each.name, conventions.language).c_str(), noteName(each.lowNote, conventions).c_str(),
            noteName(each.highNote, conventions).c_str(), lengthText(each.gap, conventions.measurement).c_str(),
            lengthText(each.AbsSize(), conventions.measurement).c_str(), bandKindWord(each.kind).c_str());
    }
    return info;
}

void CTemplateSelect::showRow(int row)
{
    // Puts back a check mark the user may have toggled while changing rows.
    checkDefaultRows();
    // The template is applied to the preview document itself as soon as a row is shown, not at OK.
    // As fillList ends here too, opening the chooser with a preselected row already applies that
    // template.
    if (row >= 0 && preview_ != nullptr) {
        preview_->ApplyTemplate(codeOf(row), 0);
        if (refreshPreview_)
            refreshPreview_(*preview_);
    }
    QString info = ShownText(DescribeTemplate(row));
    // The description is built with carriage returns and line feeds; the text box gets plain line
    // feeds.
    info.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    controlAs<QPlainTextEdit>(kInfoId)->setPlainText(info);
}

void CTemplateSelect::onInitDialog()
{
    // The templates must be loaded before fillList, which takes its rows from them. An empty code
    // from the caller means that the default template is preselected.
    LoadTemplates(false);
    if (chosenCode_.empty())
        chosenCode_ = defaultCode_;
    fillList();
}

void CTemplateSelect::onOk()
{
    // chosenCode_ follows the selection here and not while the user browses. OK without a selected
    // row leaves it empty, which differs from the missing value a cancelled chooser returns.
    chosenCode_ = codeOf(selectedRow());
}

void CTemplateSelect::setAsDefault()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    defaultCode_ = codeOf(row);
    // Written to the settings at once, so cancelling the chooser afterwards does not bring back
    // the earlier default.
    services_.settings.setString("Settings", "DefaultTemplate", defaultCode_);
    checkDefaultRows();
}

void CTemplateSelect::editTemplate()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The path is passed on before the dialog closes. Closing by reject makes RunChooser return no
    // value, so no template is chosen when the user goes off to edit one.
    if (openDocument_)
        openDocument_(templates_[static_cast<std::size_t>(row)]->GetPathName());
    reject();
}

void CTemplateSelect::copyTemplate()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    CTirvonDoc& source = *templates_[static_cast<std::size_t>(row)];
    CNewTemplateDialog names(prompts_, staffSetupEditor_, this);
    names.description = source.GetTitleTexts().title;
    names.staffSetup = source.GetLayout().GetStaffSetup();
    // Asks again as long as the code is empty. The same dialog object is shown each time, so a
    // description or staff setup already entered is kept.
    do {
        if (runner_.runModal(names) != platform::kIdOk)
            return;
    } while (names.code.empty());

    // The new texts go into the loaded source document, which is then saved under the new name.
    // Its own file is not written, and the reload below discards the altered document, so source
    // must not be used after it.
    CMIDItrack& global = *source.GetPart(0);
    auto title = std::make_unique<CMIDIevent>(tn_type::Title);
    title->text = names.description;
    global.ReplaceOrInsert(AddMode::ReplaceSameTime, std::move(title));
    auto staffSetup = std::make_unique<CMIDIevent>(tn_type::StaffSetup);
    staffSetup->text = names.staffSetup;
    global.ReplaceOrInsert(AddMode::ReplaceSameTime, std::move(staffSetup));

    // A code that could name a file outside the folder has no file; an
    // existing one is never overwritten.
    const std::optional<std::filesystem::path> file = FindTemplateFile(names.code);
    std::error_code error;
    // The order matters: file is tested before it is dereferenced, and saving comes last, after
    // the check for an existing file has succeeded without an error.
    const bool saved = file && !std::filesystem::exists(*file, error) && !error && source.SaveToPath(*file, true);
    if (!saved)
        prompts_.show(platform::loadString(str::TemplateCopyFailed), platform::PromptIcon::Warning);
    // fillList compares this with the codes taken from the file paths, to select the copy after
    // the reload. The list is reloaded after a failed save too, which drops the changes made to
    // the source in memory.
    chosenCode_ = platform::upperCase(names.code);
    LoadTemplates(true);
    fillList();
}

void CTemplateSelect::removeTemplate()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const std::string code = codeOf(row);
    const std::string question = platform::formatMessage(platform::loadString(str::TemplateRemoveQuestion), {code});
    if (prompts_.show(question, platform::PromptIcon::Question, platform::PromptButtons::YesNo)
        != platform::PromptAnswer::Yes)
        return;
    std::error_code error;
    // Taking an error code keeps a file system failure from throwing out of the click handler. The
    // path is read from templates_ before the reload empties it.
    std::filesystem::remove(templates_[static_cast<std::size_t>(row)]->GetPathName(), error);
    LoadTemplates(true);
    // The selection returns to the row of chosenCode_, which browsing does not change. If that
    // template was the one removed, no row is selected.
    fillList();
}

CNewTemplateDialog::CNewTemplateDialog(platform::Prompts& prompts, StaffSetupEditor editor, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), editor_(std::move(editor))
{
    setWindowTitle(DialogText(str::NewTemplateTitle));
    auto* codeEdit = new QLineEdit(this);
    auto* descriptionEdit = new QLineEdit(this);
    descriptionEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    auto* modify = new QPushButton(DialogText(str::NewTemplateModify), this);
    modify->setAutoDefault(false);
    // Without an editor callback the staff setup can be seen but not changed.
    modify->setEnabled(static_cast<bool>(editor_));
    auto* staffSetupText = new QLabel(this);
    staffSetupText->setWordWrap(true);
    addControl(kCodeId, codeEdit);
    addControl(kDescriptionId, descriptionEdit);
    addControl(kModifyId, modify);
    addControl(kStaffSetupTextId, staffSetupText);
    connect(modify, &QPushButton::clicked, this, [this] { modifyStaffSetup(); });

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(DialogText(str::NewTemplateCode), this), 0, 0);
    fields->addWidget(codeEdit, 0, 1);
    fields->addWidget(new QLabel(DialogText(str::NewTemplateDescription), this), 1, 0);
    fields->addWidget(descriptionEdit, 1, 1);
    fields->addWidget(new QLabel(DialogText(str::NewTemplateStaffSetup), this), 2, 0);
    fields->addWidget(modify, 2, 1, Qt::AlignLeft);
    fields->addWidget(staffSetupText, 3, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(makeOkCancelButtons());
}

void CNewTemplateDialog::doDataExchange(platform::DataExchange& exchange)
{
    // staffSetup is not exchanged here, because its control is a label. onInitDialog and
    // modifyStaffSetup write the label themselves and must keep it in step with the member.
    exchange.text(kCodeId, code);
    exchange.text(kDescriptionId, description);
}

void CNewTemplateDialog::onInitDialog()
{
    DialogBase::onInitDialog();
    controlAs<QLabel>(kStaffSetupTextId)->setText(ShownText(staffSetup));
}

void CNewTemplateDialog::modifyStaffSetup()
{
    if (!editor_)
        return;
    // A cancelled editor returns no value and leaves the setup as it was; an empty text, by
    // contrast, is a value and replaces it.
    if (std::optional<std::string> edited = editor_(staffSetup)) {
        staffSetup = std::move(*edited);
        controlAs<QLabel>(kStaffSetupTextId)->setText(ShownText(staffSetup));
    }
}

CAppTemplateDialogs::CAppTemplateDialogs(platform::DialogRunner& runner, platform::Prompts& prompts,
    CTemplateSelect::OpenDocument openDocument)
    : runner_(runner), prompts_(prompts), openDocument_(std::move(openDocument))
{
}

std::optional<std::string> EditStaffSetupText(const std::string& text, platform::DialogRunner& runner,
    platform::Prompts& prompts)
{
    // The text is wrapped in a temporary staff setup event so that the general element dialog can
    // edit it. Kind and tick are locked since only the text goes back to the caller. The event is
    // declared before the dialog because the dialog is given its address.
    CMIDIevent setup(tn_type::StaffSetup);
    setup.text = text;
    CElemEdit dialog(nullptr, nullptr, SElemEditServices{prompts, runner, {}});
    dialog.kindChoice = false;
    dialog.tickEditable = false;
    dialog.SetEvent(&setup);
    if (dialog.DoModal(runner) != platform::kIdOk)
        return std::nullopt;
    dialog.ApplyToEvent(setup);
    return setup.text;
}

std::optional<std::string> CAppTemplateDialogs::RunChooser(CTirvonDoc& document, std::string_view preselect,
    CTirvonDoc* preview)
{
    CTemplateSelect chooser(document.GetServices(), runner_, prompts_);
    chooser.SetCode(std::string(preselect));
    chooser.SetOpenDocument(openDocument_);
    // The callback captures this object, which is fine as the chooser lives no longer than this
    // call.
    chooser.SetStaffSetupEditor(
        [this](const std::string& text) { return EditStaffSetupText(text, runner_, prompts_); });
    // The refresh callback is set along with the preview, so that views are rebuilt after each
    // applied template.
    if (preview != nullptr)
        chooser.SetPreviewDocument(
            preview, [](CTirvonDoc& shown) { shown.UpdateAllViews(nullptr, ViewHint::Rebuild); });
    if (runner_.runModal(chooser) != platform::kIdOk)
        return std::nullopt;
    return chooser.GetCode();
}

std::optional<std::string> CAppTemplateDialogs::ChooseTemplate(CTirvonDoc& document, std::string_view preselect)
{
    return RunChooser(document, preselect, nullptr);
}

std::optional<std::string> CAppTemplateDialogs::ChooseTemplateShownOn(CTirvonDoc& document)
{
    // The document serves as its own preview, and the empty code preselects the default. If that
    // template is in the list, it is applied to the document when the chooser opens.
    return RunChooser(document, {}, &document);
}

std::optional<std::string> CAppTemplateDialogs::ChooseTemplateForUntemplated(CTirvonDoc& document)
{
    return AskTemplateForUntemplated(document, runner_, prompts_);
}

} // namespace commands

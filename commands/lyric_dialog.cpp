/*
 * Shows a text box and a profile list, and turns the closing keys of an ordinary dialog into
 * something milder. The box's content reaches the member text through doDataExchange, which the
 * Escape handler triggers itself before it looks at the text. The callback given to the
 * constructor is the only way Escape has an effect outside the window.
 */
#include "commands/lyric_dialog.h"

#include "commands/dialog_texts.h"
#include "commands/lyric_string_ids.h"
#include "platform/string_table.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace commands {

CLyricDialog::CLyricDialog(platform::Prompts& prompts, std::function<void()> escapeWhenEmpty, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent)
    , escapeWhenEmpty_(std::move(escapeWhenEmpty))
{
    setWindowTitle(DialogText(str::LyricTitle));
    auto* hint = new QLabel(DialogText(str::LyricHint), this);
    hint->setWordWrap(true);
    auto* box = new QPlainTextEdit(this);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the profile list instead of putting a tab character into the lyrics.
    box->setTabChangesFocus(true);
    box->setMinimumSize(fontMetrics().averageCharWidth() * 48, fontMetrics().height() * 8);
    addControl(kTextId, box);
    auto* profiles = new CProfileComboBox(this);
    profiles->SetDefaultEntry(platform::loadString(str::LyricDefaultProfile));
    profiles->addItem(DialogText(str::LyricDefaultProfile));
    addControl(kProfileId, profiles);
    auto* profileLabel = new QLabel(DialogText(str::LyricUseProfile), this);
    profileLabel->setBuddy(profiles);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(box, 1);
    auto* profileRow = new QHBoxLayout;
    profileRow->addWidget(profileLabel);
    profileRow->addWidget(profiles, 1);
    layout->addLayout(profileRow);
}

void CLyricDialog::FillProfiles(CTirvonDoc& doc)
{
    Profiles().FillProfiles(doc, true);
}

CProfileComboBox& CLyricDialog::Profiles() const
{
    return *controlAs<CProfileComboBox>(kProfileId);
}

void CLyricDialog::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kTextId, text);
}

// Ending in reject() means a caller never sees an accepted result from this window.
void CLyricDialog::accept()
{
    reject();
}

void CLyricDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        DialogBase::keyPressEvent(event);
        return;
    }
    // The key is taken here and not passed to the base class, because QDialog answers Escape by
    // rejecting.
    event->accept();
    // Fetches the box's present content first; without it the test below would see the text of the
    // last exchange.
    updateData(true);
    // The tool change closes this window: it runs once the key is handled.
    if (text.empty() && escapeWhenEmpty_)
        QTimer::singleShot(0, QCoreApplication::instance(), escapeWhenEmpty_);
}

} // namespace commands

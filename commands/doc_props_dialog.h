// The "Document properties" window behind the Title and copyright command:
// the five edit controls of CDocProps bound by data exchange to its members,
// and the buttons "&Insert in document", Cancel and OK (the default).
// "&Insert in document" takes the texts as OK does and ends the dialog with
// CDocProps::ResultInsert.
#pragma once

#include "document/doc_properties.h"
#include "platform/qt_dialog_base.h"

#include <functional>

namespace commands {

class CDocPropsDialog final : public platform::DialogBase {
public:
    // `props` (not owned) holds the texts shown and receives them on OK and
    // Insert; it must outlive the dialog.
    CDocPropsDialog(CDocProps& props, platform::Prompts& prompts, QWidget* parent = nullptr);

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    void insertInDocument();

    CDocProps& props_;
};

// What CTirvonDoc::EditDocumentProperties runs: the dialog on the document's
// title texts, shown through `runner`. Both must outlive the function.
std::function<int(STitleTexts&)> DocPropertiesCommand(platform::DialogRunner& runner, platform::Prompts& prompts);

} // namespace commands

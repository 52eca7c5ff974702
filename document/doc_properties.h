// The logic of the "Document properties" dialog (dialog 180) behind the
// Title and copyright command: five texts that describe the score, each in
// an edit control, and a third way to close it, "&Insert in document", that
// also asks for the texts on the title page. The window itself belongs to
// the dialog layer, which builds it from the tables here and binds each edit
// control by its id; this class holds what the controls and the members hold
// and what each button does with them.
#pragma once

#include "document/tirvon_doc.h"

#include <array>
#include <functional>
#include <string>

class CDocProps {
public:
    static constexpr int DialogId = 180;
    static constexpr const char* Caption = "Document properties";
    // Dialog units.
    static constexpr int Width = 263;
    static constexpr int Height = 103;

    // Control ids.
    static constexpr int IdOk = 1;
    static constexpr int IdCancel = 2;
    static constexpr int IdInsert = 1001;
    static constexpr int IdTitle = 1002;
    static constexpr int IdComposer = 1003;
    static constexpr int IdCopyright = 1004;
    static constexpr int IdCatalogueNumber = 1005;
    static constexpr int IdSubtitle = 1087;

    // Exit codes.
    static constexpr int ResultOk = CTirvonDoc::PropertiesOk;
    static constexpr int ResultCancel = CTirvonDoc::PropertiesCancel;
    static constexpr int ResultInsert = CTirvonDoc::PropertiesInsert;

    struct SField {
        int controlId;
        const char* label;
        std::string CDocProps::*member;
        int y;         // label and edit box, dialog units from the top
        int editWidth; // the edit box starts at x 61, the label at x 7
    };
    // The fields from top to bottom.
    static const std::array<SField, 5>& Fields();

    struct SButton {
        int controlId;
        const char* label;
        bool isDefault;
    };
    // The buttons along the bottom (y 82), from left to right.
    static const std::array<SButton, 3>& Buttons();

    // All empty after construction.
    std::string composer;
    std::string copyright;
    std::string subtitle;
    std::string title;
    std::string catalogueNumber;

    // The members from and to the document's title texts; the composer is
    // the document's author.
    void SetTexts(const STitleTexts& texts);
    STitleTexts GetTexts() const;

    // Shown: every edit control gets its member's text.
    void InitDialog();
    // The text of an edit control; empty for an id that is none.
    const std::string& GetControlText(int controlId) const;
    // False for an id that is no edit control.
    bool SetControlText(int controlId, std::string text);
    // OK and Insert take the controls' texts into the members, Cancel leaves
    // the members as they were; each returns its exit code. Any other id is
    // no button: -1, and the dialog stays open.
    int PressButton(int controlId);

private:
    void TakeControls();

    // The edit controls' texts, in the order of Fields().
    std::array<std::string, 5> controls_;
};

// What CTirvonDoc::EditDocumentProperties runs: `show` shows the dialog on
// a CDocProps filled with the texts and returns its exit code; the texts
// become the members the dialog ended with.
std::function<int(STitleTexts&)> DocPropertiesDialog(std::function<int(CDocProps&)> show);

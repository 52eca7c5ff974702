// The template dialogs as the document sees them: the template chooser and
// the no-template dialog belong to the dialogs layer above the document,
// which implements this interface; the composition hands it to every
// document through its services (SDocServices::templateDialogs). A document
// without them (a temporary one, a test) offers no choice: the Select
// template command does nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CTirvonDoc;

class CTemplateDialogs {
public:
    virtual ~CTemplateDialogs() = default;

    // The Select template dialog for `document`, with the template `preselect`
    // chosen at first (empty: the default template). The chosen code in upper
    // case, or none for Cancel. Changes nothing in the document.
    virtual std::optional<std::string> ChooseTemplate(CTirvonDoc& document, std::string_view preselect) = 0;

    // The same dialog with `document` as its preview: every template chosen
    // in the list is applied to the document at once. By default as
    // ChooseTemplate with the default template chosen at first.
    virtual std::optional<std::string> ChooseTemplateShownOn(CTirvonDoc& document)
    {
        return ChooseTemplate(document, {});
    }

    // The "No template found" dialog for a document that names no template:
    // the code to use, or none for Cancel. Changes nothing in the document.
    virtual std::optional<std::string> ChooseTemplateForUntemplated(CTirvonDoc& document) = 0;
};

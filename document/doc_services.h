// What a document needs from the rest of the program, handed to it when it is
// made. The composing place fills this once at start-up; a document passes
// its own services on to the temporary documents it makes.
#pragma once

#include "document/doc_layout.h"
#include "model/text_conventions.h"

#include <functional>
#include <memory>

namespace platform {
class Prompts;
class Settings;
} // namespace platform

class CTemplateDialogs;
class CTirvonDoc;

struct SDocServices {
    // Both must outlive every document made with them.
    platform::Settings& settings;
    platform::Prompts& prompts;
    // Makes the staff-band and measure layout of one document; called once
    // by the document's constructor with the document under construction
    // (its score exists, nothing is read from it yet). Must be set.
    std::function<std::unique_ptr<CDocLayout>(CTirvonDoc&)> makeLayout;
    // The template chooser and the no-template dialog, not owned; they must
    // outlive every document made with them. Null: the document offers no
    // choice, every choice counts as cancelled and the basic template is used.
    CTemplateDialogs* templateDialogs = nullptr;
    // The measurement system and interface language of the texts the
    // document shows (undo-step names, descriptions, template titles).
    STextConventions texts{};
};

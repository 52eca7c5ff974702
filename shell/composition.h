// The one place where the program's parts meet. Lower layers declare what
// they need from higher ones (the document: a layout, a MusicXML importer,
// template dialogs, views, file dialogs); here the real implementations are
// put into the services each document receives at construction, so nothing
// is looked up in a process-wide registry and a missing part shows when the
// program starts, not in the middle of an edit.
//
// Start-up makes one CComposition for the run, after the settings, the
// prompts and the drawing device exist and before the first document, and
// keeps it until the last document has gone. The one test that wires the
// real components together makes one over the platform's test doubles.
#pragma once

#include "document/doc_file_services.h"
#include "document/doc_services.h"
#include "model/text_conventions.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CDocViews;
class CLayoutFonts;
class CTemplateDialogs;
class CTirvonDoc;

namespace platform {
class Clipboard;
class Prompts;
class Settings;
} // namespace platform

// What start-up hands to the composition. The references and pointers are
// not owned and must outlive the composition and every document it makes.
struct SCompositionParts {
    platform::Settings& settings;
    platform::Prompts& prompts;
    // The drawing device's fonts, which the layout asks whether the symbol
    // font loads; null: the layout takes every font as available.
    const CLayoutFonts* fonts = nullptr;
    // The template chooser and the no-template dialog; null until the
    // dialogs exist: every choice then counts as cancelled.
    CTemplateDialogs* templateDialogs = nullptr;
    // The file-save dialog and the recent-file list of the main frame; empty
    // functions: every save dialog counts as cancelled, nothing is listed.
    std::function<std::optional<std::filesystem::path>(const SSaveDialogRequest&)> askSavePath{};
    std::function<void(const std::filesystem::path&)> addToRecentFiles{};
    // The version text that saving stores in documents ("v2.0.24").
    std::string versionText{};
    // The clipboard that every document copies to and pastes from; null:
    // the documents have none, and copying fails.
    platform::Clipboard* clipboard = nullptr;
};

// The measurement system ("Settings"/"MetricMode", else the locale's) and
// the interface language ("Settings"/"Language" as a Windows locale id, else
// the locale's) of the run, read once at start-up.
STextConventions ReadTextConventions(const platform::Settings& settings);

class CComposition {
public:
    explicit CComposition(SCompositionParts parts);
    CComposition(const CComposition&) = delete;
    CComposition& operator=(const CComposition&) = delete;

    // The services every document of the run gets: the settings and prompts,
    // the real staff-band and measure layout, the template dialogs and the
    // text conventions.
    const SDocServices& DocServices() const { return docServices_; }
    // Opening and saving: the real MusicXML importer (with the user's import
    // settings), the main frame's save dialog and recent-file list, the
    // version text.
    const SDocFileServices& FileServices() const { return fileServices_; }
    const STextConventions& TextConventions() const { return docServices_.texts; }

    // A new, empty document wired with both and with the clipboard; `views`
    // (may be null) are the views that show it, not owned.
    std::unique_ptr<CTirvonDoc> MakeDocument(CDocViews* views = nullptr) const;

private:
    SDocServices docServices_;
    SDocFileServices fileServices_;
    platform::Clipboard* clipboard_ = nullptr;
};

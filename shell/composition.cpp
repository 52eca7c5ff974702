/*
 * Gathers what start-up hands over into two bundles of services and puts them, with the clipboard,
 * into each document it makes. The constructor fills both bundles once; MakeDocument then only
 * reads them, so it can run any number of times. The measurement system and the language are fixed
 * at construction, whereas the import option is read afresh for every import.
 */
#include "shell/composition.h"

#include "document/tirvon_doc.h"
#include "model/bilingual.h"
#include "model/length_text.h"
#include "musicxml/musicxml_import.h"
#include "platform/language.h"
#include "platform/settings.h"
#include "render/score_layout.h"

#include <utility>

namespace {

constexpr const char* kSettingsSection = "Settings";

SMusicXmlOptions readImportOptions(const platform::Settings& settings)
{
    SMusicXmlOptions options;
    options.suppressXmlNoteBeams = settings.getInt(kSettingsSection, "SuppressXmlNoteBeams", 0) != 0;
    return options;
}

SDocFileServices makeFileServices(SCompositionParts& parts)
{
    SDocFileServices services;
    // The import settings are read at each import, as the options dialog may
    // have changed them since start-up.
    const platform::Settings& settings = parts.settings;
    // Captures the settings themselves, not `parts`: that is the constructor's own parameter and
    // is gone by the time an import runs.
    services.importMusicXml = [&settings](CMIDIfile& score, const std::filesystem::path& path,
                                  platform::Prompts& prompts) {
        return ImportMusicXml(score, path, prompts, readImportOptions(settings));
    };
    // The moves empty these three members of `parts`; what the constructor still reads afterwards,
    // such as the clipboard, is left alone.
    services.askSavePath = std::move(parts.askSavePath);
    services.addToRecentFiles = std::move(parts.addToRecentFiles);
    services.versionText = std::move(parts.versionText);
    return services;
}

} // namespace

STextConventions ReadTextConventions(const platform::Settings& settings)
{
    STextConventions conventions;
    conventions.measurement = ReadMeasurementSystem(settings);
    const std::string system = platform::systemLanguageAbbreviation();
    const int localeId = settings.getInt(kSettingsSection, "Language", 0);
    // Zero, which a missing key also gives, selects the system's language; other values go through
    // the locale id lookup.
    conventions.language = localeId != 0 ? UILanguageForLocaleId(localeId, system) : system;
    return conventions;
}

CComposition::CComposition(SCompositionParts parts)
    : docServices_{parts.settings, parts.prompts, MakeScoreLayoutFactory(parts.fonts)}
    , fileServices_(makeFileServices(parts))
    , clipboard_(parts.clipboard)
{
    docServices_.templateDialogs = parts.templateDialogs;
    docServices_.texts = ReadTextConventions(parts.settings);
}

std::unique_ptr<CTirvonDoc> CComposition::MakeDocument(CDocViews* views) const
{
    auto document = std::make_unique<CTirvonDoc>(docServices_);
    document->SetFileServices(fileServices_);
    document->SetClipboard(clipboard_);
    document->SetViews(views);
    return document;
}

// Finding, listing and installing template files.
#include "document/doc_templates.h"
#include "document/template_dialogs.h"
#include "document/tirvon_doc.h"

#include "model/bilingual.h"
#include "platform/byte_io.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/text_case.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace {

// Maps template codes to files in the user's Templates folder, loads those files as documents and
// copies shipped templates in. Lookup, listing and description all rest on one sorted scan of the
// folder, done afresh at each call, so no list is kept that could go stale. A folder that is
// absent gives an empty scan, and a template that fails to read still yields a document.
constexpr const char* kExtension = ".tnt";

using platform::equalNoCase;
using platform::upperCase;

// A code names a file in the Templates folder only: it must not climb out
// of it or name a folder.
// A template code names a file in the Templates folder: letters, digits,
// "_" and "-" only.
bool isSafeCode(std::string_view code)
{
    // The cast comes first because `isalnum` is undefined for negative char values. The test
    // against 0x80 keeps the answer independent of the locale: the byte 0xE9 is refused even where
    // the locale counts it as a letter.
    return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x80 && std::isalnum(byte) != 0) || c == '_' || c == '-';
    });
}

bool isTemplateFile(const std::filesystem::directory_entry& entry)
{
    std::error_code error;
    return entry.is_regular_file(error) && equalNoCase(entry.path().extension().string(), kExtension);
}

std::vector<std::filesystem::path> templateFiles()
{
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = GetTemplatesFolder();
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return files;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (isTemplateFile(entry))
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order. Sorting gives a repeatable list and decides
    // which file FindTemplateFile meets first when names differ only in case.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return upperCase(a.string()) < upperCase(b.string());
    });
    return files;
}

// Reads the file into the document's score as it is stored; what cannot be
// read is left out.
void readStored(CTirvonDoc& document, const std::filesystem::path& path)
{
    try {
        platform::FileSource source(path);
        document.GetScore().Read(source);
    } catch (const platform::FileError&) {
        // Listed with what could be read: nothing, or the parts before the error.
    }
}

} // namespace

std::filesystem::path GetTemplatesFolder()
{
    return platform::documentsPath("Templates");
}

std::optional<std::filesystem::path> FindTemplateFile(std::string_view code)
{
    const std::filesystem::path folder = GetTemplatesFolder();
    if (folder.empty() || !isSafeCode(code))
        return std::nullopt;
    const std::string name = platform::cp1252ToUtf8(code) + kExtension;
    const std::filesystem::path exact = folder / name;
    std::error_code error;
    if (std::filesystem::exists(exact, error))
        return exact;
    // Codes come from documents written where file names ignore case.
    for (const std::filesystem::path& file : templateFiles()) {
        if (equalNoCase(file.filename().string(), name))
            return file;
    }
    // No file matched, so the path as spelled goes back. Callers must test for existence
    // themselves, as ReadTemplate does.
    return exact;
}

std::string TemplateCodeFromPath(const std::filesystem::path& path)
{
    return upperCase(platform::utf8ToCp1252(path.stem().string()));
}

std::string GetDefaultTemplateCode(const platform::Settings& settings)
{
    return settings.getString("Settings", "DefaultTemplate", "DEF");
}

std::vector<std::unique_ptr<CTirvonDoc>> LoadTemplateDocuments(const SDocServices& services)
{
    std::vector<std::unique_ptr<CTirvonDoc>> documents;
    for (const std::filesystem::path& file : templateFiles()) {
        auto document = std::make_unique<CTirvonDoc>(services);
        readStored(*document, file);
        // The path must be set here, since reading goes through the score alone;
        // FindTemplateDescription derives each document's code from it.
        document->SetPathName(file.string());
        for (int i = 0; i < document->GetScore().GetPartCount(); ++i)
            document->NormalizeTrack(i);
        documents.push_back(std::move(document));
    }
    return documents;
}

// Reads and normalises the whole folder for one title, so it is costly to call in a loop.
std::string FindTemplateDescription(const SDocServices& services, std::string_view code)
{
    for (const auto& document : LoadTemplateDocuments(services)) {
        if (TemplateCodeFromPath(document->GetPathName()) == code)
            return PickLanguageText(document->GetTitleTexts().title, services.texts.language);
    }
    return {};
}

int InstallShippedTemplates()
{
    const std::filesystem::path shipped = platform::appPath("Templates");
    const std::filesystem::path folder = GetTemplatesFolder();
    std::error_code error;
    if (shipped.empty() || folder.empty() || !std::filesystem::is_directory(shipped, error))
        return 0;
    // The return value is also false when the folder already exists, so only `error` tells a
    // failure.
    std::filesystem::create_directories(folder, error);
    if (error)
        return 0;
    int copied = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shipped, error)) {
        if (!isTemplateFile(entry))
            continue;
        const std::filesystem::path target = folder / entry.path().filename();
        if (std::filesystem::exists(target, error))
            continue;
        // False means that nothing was copied, whether through an error or because the target has
        // appeared since the test above. The loop then ends; files copied earlier stay and are
        // counted.
        if (!std::filesystem::copy_file(entry.path(), target, std::filesystem::copy_options::skip_existing, error))
            break;
        ++copied;
    }
    return copied;
}

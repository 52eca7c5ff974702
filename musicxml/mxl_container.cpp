/*
 * Turns a container file into the bytes of one score document, or into a reason why there are
 * none. The root name is sought in container.xml first and, when that yields nothing for whatever
 * cause, by scanning the entry names. Only the entry chosen this way is then read, under the XML
 * parser's own document size limit.
 */
#include "musicxml/mxl_container.h"

#include "platform/text_case.h"
#include "platform/xml_document.h"
#include "platform/zip_container.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using platform::Unexpected;
using Bytes = std::vector<std::uint8_t>;

// container.xml names the root file and little else.
constexpr std::uint64_t kMaxContainerXmlBytes = std::uint64_t{1} << 20;

constexpr auto& EndsWithNoCase = platform::endsWithNoCase;

// The root file that META-INF/container.xml names; none when the container
// has no such entry or it names nothing.
std::optional<std::string> RootNameFromContainerXml(const platform::zip::Container& container)
{
    constexpr std::string_view kContainerXml = "META-INF/container.xml";
    if (container.find(kContainerXml) == nullptr)
        return std::nullopt;
    const auto bytes = container.read(kContainerXml, kMaxContainerXmlBytes);
    // An entry that cannot be read or parsed counts as naming nothing, so the scan by file name
    // still gets its turn.
    if (!bytes)
        return std::nullopt;
    const auto document = platform::xml::Document::loadBytes(std::span<const std::uint8_t>(bytes.value()));
    if (!document)
        return std::nullopt;
    // The first "rootfile" of a "rootfiles", as "//rootfiles/rootfile" finds it.
    static const platform::xml::NameSet kRootfile{"rootfile"};
    const std::vector<platform::xml::Node> rootfiles = document->root().descendantElements(kRootfile);
    // The walk finds a "rootfile" at any depth; the parent test drops one that stands outside a
    // "rootfiles".
    const auto rootfile = std::find_if(rootfiles.begin(), rootfiles.end(),
        [](const platform::xml::Node& each) { return each.parent().elementName() == "rootfiles"; });
    if (rootfile == rootfiles.end())
        return std::nullopt;
    auto name = rootfile->attribute("full-path");
    // Later rootfiles are not tried when the first has no path.
    if (!name || name->empty())
        return std::nullopt;
    return name;
}

// The first entry at the top level of the container that is a MusicXML file.
std::optional<std::string> FirstTopLevelScore(const platform::zip::Container& container)
{
    for (const platform::zip::Entry& entry : container.entries()) {
        const std::string_view name = entry.name;
        // Skipping entries in folders also keeps "META-INF/container.xml", which ends in ".xml"
        // too, from being taken for the score.
        if (name.find_first_of("/\\") != std::string_view::npos)
            continue;
        if (EndsWithNoCase(name, ".xml") || EndsWithNoCase(name, ".musicxml"))
            return entry.name;
    }
    return std::nullopt;
}

} // namespace

platform::Expected<Bytes, std::string> ReadMxlContainer(const std::filesystem::path& path)
{
    const auto container = platform::zip::Container::open(path);
    if (!container)
        return Unexpected(container.error().reason);
    std::optional<std::string> rootName = RootNameFromContainerXml(container.value());
    if (!rootName)
        rootName = FirstTopLevelScore(container.value());
    if (!rootName)
        return Unexpected(std::string("The container holds no MusicXML score"));
    // A name from container.xml that cannot be read ends the import with an error; the scan is not
    // tried as a second choice.
    auto bytes = container->read(*rootName, platform::xml::kMaxDocumentBytes);
    if (!bytes)
        return Unexpected("The container's score \"" + *rootName + "\" cannot be read: " + bytes.error().reason);
    if (bytes->empty())
        return Unexpected("The container's score \"" + *rootName + "\" is empty");
    return std::move(bytes).value();
}

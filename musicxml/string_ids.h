// String-table ids of the MusicXML importer. The English texts are in
// resources/strings/musicxml.inc.
#pragma once

namespace str {

constexpr int NotMusicXml = 42002;
constexpr int FailedReading = 42003;  // "%1" the reason

} // namespace str

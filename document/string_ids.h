// String-table ids of the document: undo-step names, messages of opening,
// saving and templates, and the texts of the document types. The English
// texts are in resources/strings/document*.inc.
#pragma once

namespace str {

// The document types' texts (file filter, extension, names), one per line.
constexpr int ScoreDocumentStrings = 129;
constexpr int TemplateDocumentStrings = 130;

// Undo-step names; %1 is an element's type name, %2 its description.
constexpr int InsertStep = 42461;  // "Insert %1 %2"
constexpr int DeleteStep = 42462;  // "Delete %1 %2"
constexpr int ChangeStep = 42463;  // "Change %1 %2"
constexpr int MoveStep = 42478;    // "Move %1 %2"
constexpr int InsertPlain = 42459; // "Insert": a button and a step without an element to name
constexpr int InsertPartStep = 42476; // "Insert part %1"
// A part by its name: Part "%1".
constexpr int PartQuoted = 42524;
constexpr int MergeSelectionStep = 41449;
constexpr int QuantizeSelectionStep = 42466;
constexpr int TrimSelectionStep = 42468;
constexpr int PasteStep = 42486;
constexpr int CutStep = 42487;
constexpr int DeleteSelectionStep = 42489;
constexpr int MeasureNumberStep = 42491;
constexpr int DocumentPropertiesStep = 42529;

// Undo.
constexpr int UndoLimitReached = 51446;

// Opening and saving.
constexpr int SavedAsDocument = 42000;
constexpr int UnusualExtension = 42004;    // "%1" the extension
constexpr int TempoPartName = 42500;
constexpr int TemplateNotFound = 51477;    // "%1" the template code
constexpr int OpenFailed = 61450;          // "%1" the path, "%2" the reason
constexpr int CannotCreate = 61451;        // "%1" the path, "%2" the reason
constexpr int SaveFailed = 61452;          // "%1" the path, "%2" the reason
constexpr int ReadIncomplete = 61453;      // "%1" the path
constexpr int SnapshotDamaged = 61454;
constexpr int NoMusicXmlImporter = 61455;
constexpr int NotAScore = 61456;               // "%1" the path
constexpr int SnapshotTemplateMissing = 61457; // "%1" the template code
constexpr int FileIsEmpty = 61468;             // "%1" the path
constexpr int ExportMidiTitle = 61469;
constexpr int SaveFailedNoFile = 61490;        // "%1" the path, "%2" the reason
constexpr int ReplaceReadOnlyFile = 61491;     // "%1" the path
constexpr int ReplaceLinkedFile = 61492;       // "%1" the path
constexpr int BackupFailed = 61493;            // "%1" the backup's path, "%2" the reason

// Templates.
constexpr int UnsupportedStaffSetup = 42447;
constexpr int CopyPartSettings = 51471;    // "%1" the template code

} // namespace str

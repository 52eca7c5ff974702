// String ids of the template chooser and the new-template dialog
// (resources/strings/template_dialogs.inc).
#pragma once

namespace str {

constexpr int TemplateSelectTitle = 45300;      // "Select template"
constexpr int TemplateSetDefault = 45301;       // "Set as default"
constexpr int TemplateEdit = 45302;             // "Edit..."
constexpr int TemplateCopy = 45303;             // "Copy..."
constexpr int TemplateRemove = 45304;           // "Remove"
constexpr int TemplateTracks = 45305;           // "Tracks:"
constexpr int TemplateBars = 45306;             // "Bars:"
constexpr int NewTemplateTitle = 45310;         // "Create new template"
constexpr int NewTemplateCode = 45311;          // "Code:"
constexpr int NewTemplateDescription = 45312;   // "Description:"
constexpr int NewTemplateStaffSetup = 45313;    // "Staff setup:"
constexpr int NewTemplateModify = 45314;        // "Modify..."
constexpr int TemplateColumns = 51470;          // "Description:Staffs:Code:Based on"
constexpr int TemplateCopyFailed = 51481;
constexpr int TemplateRemoveQuestion = 51482;   // "You are about to delete template %1. ..."
constexpr int BandKindAccordion = 42502;        // "Accordeon"
constexpr int BandKindGuitar = 42503;           // "Guitar"

} // namespace str

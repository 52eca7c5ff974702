// A temporary user data folder holding the shipped templates, made the
// documents folder while it lives: for tests that open documents on the
// templates the program ships.
#pragma once

#include "document/doc_templates.h"
#include "platform/paths.h"
#include "temp_folder.h"

namespace testdata {

class ShippedTemplatesFolder {
public:
    ShippedTemplatesFolder()
    {
        platform::overrideDocumentsFolder(folder_.path());
        installed_ = InstallShippedTemplates();
    }
    ~ShippedTemplatesFolder() { platform::overrideDocumentsFolder({}); }
    ShippedTemplatesFolder(const ShippedTemplatesFolder&) = delete;
    ShippedTemplatesFolder& operator=(const ShippedTemplatesFolder&) = delete;

    // How many templates were installed; none means the build lacks them.
    int installed() const { return installed_; }

private:
    TempFolder folder_;
    int installed_ = 0;
};

} // namespace testdata

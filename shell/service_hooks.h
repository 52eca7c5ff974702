// The start-up's services that attach to the application through its hooks:
// the interface language, the splash, the About box, the version check and
// the symbol palette docked in the main frame. One object of this class is
// made for a run, before the application, and outlives it.
#pragma once

#include "shell/tirvon_app.h"

#include <QPointer>

#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class Prompts;
class Settings;
} // namespace platform

namespace shell {

class CSymBar;
class SplashScreen;
class VersionCheck;

class CServiceHooks {
public:
    // `programFolder` holds the language files.
    CServiceHooks(platform::Settings& settings, platform::Prompts& prompts, std::filesystem::path programFolder);
    ~CServiceHooks();
    CServiceHooks(const CServiceHooks&) = delete;
    CServiceHooks& operator=(const CServiceHooks&) = delete;

    // The hooks for SAppServices; they refer to this object.
    SAppHooks Hooks();

    SplashScreen& Splash() { return *splash_; }
    // The palette in the main frame's docking bar; null before it attaches and after the frame went.
    CSymBar* Palette() const;
    // The version check; null until the first check starts.
    VersionCheck* Check() const { return versionCheck_.get(); }

private:
    class FramePaletteHost;

    void ShowSplash(std::function<void()> whenGone);
    void LoadLanguage(const std::string& abbreviation);
    void AttachPalette(CMainFrame& frame);
    void CheckForUpdate(CMainFrame& frame);

    platform::Settings& settings_;
    platform::Prompts& prompts_;
    std::filesystem::path programFolder_;
    // The run's interface language, as the version check reports it.
    std::string language_ = "ENU";
    std::unique_ptr<SplashScreen> splash_;
    std::unique_ptr<VersionCheck> versionCheck_;
    std::unique_ptr<FramePaletteHost> paletteHost_;
    QPointer<CSymBar> palette_; // owned by the frame's docking bar
};

} // namespace shell

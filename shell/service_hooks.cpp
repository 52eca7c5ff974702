#include "shell/service_hooks.h"

#include "shell/child_frame.h"
#include "shell/interface_language.h"
#include "shell/main_frame.h"
#include "shell/splash_about.h"
#include "shell/sym_bar.h"
#include "shell/version_check.h"

#include <QProgressDialog>
#include <QTimer>

namespace shell {

// The palette's view of the main frame: the active document window's score
// view, recognised as a drop target when its class is one. Only the palette,
// which the frame owns, asks it.
class CServiceHooks::FramePaletteHost final : public PaletteHost {
public:
    explicit FramePaletteHost(CMainFrame& frame) : frame_(frame) {}

    std::optional<ActiveScoreView> activeScoreView() override
    {
        CChildFrame* child = frame_.ActiveChild();
        CScoreViewHost* view = child != nullptr ? child->View() : nullptr;
        if (view == nullptr)
            return std::nullopt;
        return ActiveScoreView{view->Widget(), dynamic_cast<PaletteDropTarget*>(view)};
    }

private:
    CMainFrame& frame_;
};

CServiceHooks::CServiceHooks(platform::Settings& settings, platform::Prompts& prompts,
    std::filesystem::path programFolder)
    : settings_(settings), prompts_(prompts), programFolder_(std::move(programFolder)),
      splash_(std::make_unique<SplashScreen>())
{
}

CServiceHooks::~CServiceHooks() = default;

SAppHooks CServiceHooks::Hooks()
{
    SAppHooks hooks;
    hooks.loadLanguage = [this](const std::string& abbreviation) { LoadLanguage(abbreviation); };
    hooks.showSplash = [this](CMainFrame&, std::function<void()> whenGone) { ShowSplash(std::move(whenGone)); };
    hooks.showAbout = [](CMainFrame& frame) { ShowAboutBox(CTirvonApp::kVersionText, &frame); };
    hooks.checkForUpdate = [this](CMainFrame& frame) { CheckForUpdate(frame); };
    hooks.attachPalette = [this](CMainFrame& frame) { AttachPalette(frame); };
    return hooks;
}

CSymBar* CServiceHooks::Palette() const
{
    return palette_;
}

void CServiceHooks::ShowSplash(std::function<void()> whenGone)
{
    splash_->ShowSplash(CTirvonApp::kVersionText, CAboutDlg::kSplashCloseTime, std::move(whenGone));
    // Exit while the splash still shows must end the run: the splash keeps no run alive.
    splash_->Dialog()->setAttribute(Qt::WA_QuitOnClose, false);
}

void CServiceHooks::LoadLanguage(const std::string& abbreviation)
{
    language_ = abbreviation;
    LoadInterfaceLanguage(abbreviation, prompts_, programFolder_);
}

void CServiceHooks::AttachPalette(CMainFrame& frame)
{
    paletteHost_ = std::make_unique<FramePaletteHost>(frame);
    auto* palette = new CSymBar(settings_, *paletteHost_, frame.PaletteDock());
    palette_ = palette;
    frame.AttachPalette(palette);
    frame.SetPaletteArming([palette = palette_] { return palette != nullptr && palette->IsArmed(); },
        [palette = palette_] {
            if (palette != nullptr)
                palette->Disarm();
        });
    // The tree is enabled only over a score view, checked at the frame's idle-time interval.
    auto* idle = new QTimer(palette);
    idle->setInterval(CMainFrame::kIdleMilliseconds);
    QObject::connect(idle, &QTimer::timeout, palette, [palette] { palette->UpdateEnabled(); });
    idle->start();
    palette->UpdateEnabled();
}

void CServiceHooks::CheckForUpdate(CMainFrame& frame)
{
    if (versionCheck_ == nullptr)
        versionCheck_ = std::make_unique<VersionCheck>(settings_, prompts_, CTirvonApp::kVersionText, language_);
    versionCheck_->start(&frame);
}

} // namespace shell

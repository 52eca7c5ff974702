// The property pages of texts: a plain text, a lyric or text with its
// position and alignment, and the page of the kinds that cannot be edited.
#pragma once

#include "commands/property_pages_base.h"
#include "model/objpos.h"

#include <string>

namespace commands {

class CPP_GenString final : public CPPDialog {
public:
    static constexpr int kDialogId = 207;
    static constexpr int kTextId = 1126;

    explicit CPP_GenString(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    std::string text_;
};

class CPP_SText final : public CPPDialog {
public:
    static constexpr int kDialogId = 255;
    static constexpr int kPositionId = 1001;
    static constexpr int kPositionTextId = 1181;
    static constexpr int kTextId = 1124;
    static constexpr int kLeftId = 1104;
    static constexpr int kRightId = 1223;
    static constexpr int kCenteredId = 1106;

    explicit CPP_SText(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    void editPosition();
    void showAlignment();
    void showPosition();

    const SPageServices& services_;
    std::string loadedText_;  // as stored, line ends and all
    std::string text_;        // as the edit shows it
    CObjPos position_;
    int alignment_ = 0;       // 0 left, 1 right, 2 centred
};

// The page of a kind that has no page: it says so and writes nothing.
class CPP_None final : public CPPDialog {
public:
    static constexpr int kDialogId = 254;
    static constexpr int kMessageId = 1153;

    explicit CPP_None(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent&) override {}
};

} // namespace commands

// Small helpers shared by the layout tests: readable row names for
// parameterized tables, and the texts a scripted prompt recorded.
#pragma once

#include "platform/prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace render_test {

// Row names from a `name` field of the case.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

inline std::vector<std::string> messageTexts(const platform::ScriptedPrompts& prompts)
{
    std::vector<std::string> texts;
    for (const platform::PromptMessage& m : prompts.messages())
        texts.push_back(m.text);
    return texts;
}

} // namespace render_test

/*
 * Checks how a typed answer is read as yes, meaning y or yes in any case with surrounding blanks,
 * and how the environment hook presets an answer only when it holds a value.
 */
#include "platform/display/TypedAnswer.h"

#include <gtest/gtest.h>

#include "tests/support/ScopedEnv.h"

namespace {

TEST(TypedAnswerTest, YesIsYOrYesInAnyCaseWithBlanksAround)
{
    const struct {
        const char* Text;
        bool Yes;
    } cases[] = {
        {"y", true}, {"Y", true}, {"yes", true}, {"YeS", true}, {"  yes\n", true}, {"\ty\r\n", true},
        {"", false}, {"n", false}, {"no", false}, {"yess", false}, {"y es", false}, {"ｙ", false},
    };
    // A full-width letter, inner blanks and extra letters all count as no.
    for (const auto& c : cases)
        EXPECT_EQ(MeansYes(c.Text), c.Yes) << "'" << c.Text << "'";
}

TEST(TypedAnswerTest, TheTestHookPresetsAnswersOnlyWhenSet)
{
    {
        // An unset variable and an empty one both mean that no answer is preset.
        ScopedEnv unset("RUPINAKO_TEST_AUTOANSWER", nullptr);
        EXPECT_EQ(TestAutoAnswer(), std::nullopt);
    }
    {
        ScopedEnv empty("RUPINAKO_TEST_AUTOANSWER", "");
        EXPECT_EQ(TestAutoAnswer(), std::nullopt);
    }
    {
        ScopedEnv yes("RUPINAKO_TEST_AUTOANSWER", " Yes ");
        EXPECT_EQ(TestAutoAnswer(), std::optional<bool>(true));
    }
    {
        ScopedEnv no("RUPINAKO_TEST_AUTOANSWER", "no");
        EXPECT_EQ(TestAutoAnswer(), std::optional<bool>(false));
    }
}

}

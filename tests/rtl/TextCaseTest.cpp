#include "platform/rtl/TextCase.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCaseTest, OnlyAsciiLettersFold)
{
    // "ａ" (full-width) and the bytes of "表" stay as they are.
    EXPECT_EQ(UpperCase("abcXYZ09_.ａ表"), "ABCXYZ09_.ａ表");
    EXPECT_EQ(LowerCase("ABCxyz09_.Ａ表"), "abcxyz09_.Ａ表");
    EXPECT_EQ(UpCase(U'q'), U'Q');
    EXPECT_EQ(UpCase(U'ｑ'), U'ｑ');
    EXPECT_EQ(UpCase('\xE3'), '\xE3');

    EXPECT_TRUE(SameText("TMainForm1", "tmainFORM1"));
    EXPECT_TRUE(SameText("", ""));
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_FALSE(SameText("ａ", "Ａ"));
    EXPECT_FALSE(SameText("[", "{"));   // one apart from 'A'..'Z' by 32, but not letters
}

}

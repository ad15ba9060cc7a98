#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/JsonScan.h"

using engine::json::Scanner;

// Well-formed strings decode exactly as the full parser decodes them.
TEST(JsonScan, ReadStringDecodesLikeTheFullParser) {
    const char* const cases[] = {
        R"("")",
        R"("plain text")",
        R"("q\" b\\ s\/ \b\f\n\r\t")",
        R"("t\u00e9 \u20AC")",
        R"("\ud83d\ude00 after")",
        "\"raw \xc3\xa9 bytes\"",
    };
    for (const char* text : cases) {
        Scanner s(std::string_view{text});
        std::string out;
        ASSERT_TRUE(s.ReadString(out)) << text;
        EXPECT_TRUE(s.End()) << text;
        EXPECT_EQ(out, nlohmann::json::parse(text).get<std::string>()) << text;
    }
}

TEST(JsonScan, ReadStringRefusesBrokenText) {
    const char* const cases[] = {
        R"(no quote)", R"("unterminated)", R"("bad \x escape")", R"("short \u12")", R"("ends in \)",
        "\"raw \n newline\"",
    };
    for (const char* text : cases) {
        Scanner s(std::string_view{text});
        std::string out;
        EXPECT_FALSE(s.ReadString(out)) << text;
    }
}

TEST(JsonScan, LoneHighSurrogateIsKeptAsItsOwnCodePoint) {
    Scanner s(R"("\ud83d\u0041")");
    std::string out;
    ASSERT_TRUE(s.ReadString(out));
    EXPECT_EQ(out, "\xed\xa0\xbd" "A");
}

// A view need not end in '\0': the plain scan must stop at its end, not read past it.
TEST(JsonScan, PlainStringStopsAtTheEndOfAView) {
    const std::string backing = R"("abc" "abcdef")";
    std::string_view v;
    Scanner whole(std::string_view{backing}.substr(0, 5));
    ASSERT_TRUE(whole.ReadPlainString(v));
    EXPECT_EQ(v, "abc");
    Scanner cut(std::string_view{backing}.substr(6, 5));  // "abcd with its closing quote outside the view
    EXPECT_FALSE(cut.ReadPlainString(v));

    for (const std::string text : {R"("esc\"ape")", "\"caf\xc3\xa9\"", "\"tab\there\"", R"("open)"}) {
        Scanner s(text);
        EXPECT_FALSE(s.ReadPlainString(v)) << text;
    }
}

/*
 * Turns plain structs into JSON and back, using the field list given once for each struct with
 * ENGINE_JSON_FIELDS. One sample request mixes text, numbers, an enum, optionals, a list, a map, a
 * vector and a nested struct. Both writers print it and are held to exact text, then it is read
 * back and compared by member. The last test feeds the reader partial, mistyped and broken text
 * and checks the kept defaults and the error messages.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

namespace {

// Enums are written as their number, not their name or position: Social is the second entry and
// appears as 2.
enum class Kind { Guest = 0, Social = 2 };

struct Item {
    std::string key;
    int64_t version = 0;
};
ENGINE_JSON_FIELDS(Item, key, version)

struct Request {
    std::string zeta;  // declared first, written first, though it sorts last
    int32_t alpha = 0;
    Kind kind = Kind::Guest;
    std::optional<std::string> nick;
    double ratio = 0;
    float wind = 0;
    bool on = false;
    engine::Decimal attack;
    std::vector<Item> items;
    std::map<int, std::string> seats;
    glm::vec3 at{0, 0, 0};
    std::optional<Item> extra;
};
ENGINE_JSON_FIELDS(Request, zeta, alpha, kind, nick, ratio, wind, on, attack, items, seats, at, extra)

Request Sample() {
    // nick and extra are left unset, so the writers have both an absent text and an absent struct
    // to print.
    Request r;
    r.zeta = "z\"q\\\n";
    r.alpha = -3;
    r.kind = Kind::Social;
    r.ratio = 2;
    r.wind = 0.1f;
    r.on = true;
    r.attack = engine::Decimal::ParseOr("2.50");
    r.items = {{"a", 1}, {"b", 2}};
    r.seats = {{1, "p1"}, {2, "p2"}};
    r.at = {1.5f, 0, -2};
    return r;
}

TEST(Json, WritersKeepDeclarationOrderAndDifferOnlyInAbsentText) {
    const std::string general = engine::json::Write(Sample());
    EXPECT_EQ(general,
              R"({"zeta":"z\"q\\\n","alpha":-3,"kind":2,"nick":null,"ratio":2.0,"wind":0.1,"on":true,)"
              R"("attack":2.50,"items":[{"key":"a","version":1},{"key":"b","version":2}],)"
              R"("seats":{"1":"p1","2":"p2"},"at":{"x":1.5,"y":0.0,"z":-2.0},"extra":null})");
    const std::string fields = engine::json::WriteFields(Sample());
    std::string expected = general;
    // Only the absent text changes, from null to an empty string; the absent struct in extra stays
    // null. The 11 is the length of "nick":null with its quotes.
    expected.replace(expected.find("\"nick\":null"), 11, "\"nick\":\"\"");
    EXPECT_EQ(fields, expected);
}

TEST(Json, ReadsBackWhatItWrote) {
    Request in = Sample();
    // The two optionals are filled so that the round trip covers present values too.
    in.nick = "Guest";
    in.extra = Item{"x", 9};
    Request out;
    std::string error;
    ASSERT_TRUE(engine::json::Read(engine::json::Write(in), out, &error)) << error;
    EXPECT_EQ(out.zeta, in.zeta);
    EXPECT_EQ(out.kind, Kind::Social);
    EXPECT_EQ(out.nick, "Guest");
    EXPECT_FLOAT_EQ(out.wind, 0.1f);
    EXPECT_EQ(out.attack.ToString(), "2.5");  // a JSON number keeps its value, not its written scale
    ASSERT_EQ(out.items.size(), 2u);
    EXPECT_EQ(out.items[1].key, "b");
    EXPECT_EQ(out.seats.at(2), "p2");
    EXPECT_FLOAT_EQ(out.at.z, -2.0f);
    ASSERT_TRUE(out.extra.has_value());
    EXPECT_EQ(out.extra->version, 9);
}

TEST(Json, ReaderIgnoresUnknownKeepsDefaultsAndNamesTheBadMember) {
    Request r;
    r.alpha = 7;
    std::string error;
    // The decimal is accepted from quoted text here, and from a bare number in the round trip
    // above.
    ASSERT_TRUE(engine::json::Read(R"({"unknown":[1,2],"zeta":"ok","attack":"0.75"})", r, &error)) << error;
    EXPECT_EQ(r.alpha, 7);
    EXPECT_EQ(r.zeta, "ok");
    EXPECT_EQ(r.attack.ToString(), "0.75");

    EXPECT_FALSE(engine::json::Read(R"({"items":[{"key":"a"},{"key":5}]})", r, &error));
    // The path counts from zero: the first item has a valid key, the second holds the number 5.
    EXPECT_EQ(error, "items[1].key: expected a text");
    EXPECT_FALSE(engine::json::Read(R"({"alpha":3000000000})", r, &error));
    // 3000000000 is a valid JSON integer but exceeds the 32 bits of alpha.
    EXPECT_EQ(error, "alpha: number out of range");
    EXPECT_FALSE(engine::json::Read("{not json", r, &error));
    EXPECT_EQ(error, "not valid JSON");
}

}  // namespace

/*
 * Checks how status blocks are decoded into variables and how surveillance rules are judged
 * against them. The Rules fixture writes the XML to a file, loads it into the store, and renders
 * each result as a line of text. Put places a value at an offset of the block, which reaches the
 * rules only once StoreStatusBlock accepts it. Loads add to the items already in the store, so the
 * order of loads within a test matters.
 */
#include "status/hardware_status.h"
#include "support/files.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <cstring>

namespace ZRV::SDK
{
namespace
{

using namespace testing;

// The value's type cannot be deduced from the argument, so each caller must name it and thereby
// fix how many bytes are written. The copy works at unaligned offsets, but offset plus size must
// stay within the block.
template <class T>
void Put(StatusBlock& block, size_t offset, std::type_identity_t<T> value)
{
    std::memcpy(&block[offset], &value, sizeof value);
}

TEST(HardwareVariables, EachEncodingTakesItsOwnBitsAndSign)
{
    struct Case
    {
        const char* name;
        size_t offset;
        uint64_t raw;
        int64_t value;
    };
    // The raw bits show each field's width and sign. NEBOR_main_temp has 12 signed bits: 0x0800 is
    // -2048, and 0xF7FF is 2047 because the top four bits are ignored. cooler_current has 15
    // signed bits, so 0x4000 is -16384 and 0x8001 is 1. pitch and bearing are neighbouring
    // unsigned fields of three bytes: 01 02 83 gives 0x830201, and the next three, 04 05 86, give
    // 0x860504.
    const Case cases[] = {
        {"pc_of_rotation_MTTF", 0x16C, 0xFFF0, 0xF0},  {"NEBOR_status", 0xD0, 0xFFFF8001, 0x8001},
        {"pitch", 0x80, 0x07860504830201, 0x830201},   {"bearing", 0x80, 0x07860504830201, 0x860504},
        {"timestamp", 0x78, 0xFFFFFFFFFE, 0xFFFFFFFE}, {"NEBOR_main_temp", 0xD2, 0x0800, -2048},
        {"NEBOR_main_temp", 0xD2, 0xF7FF, 2047},       {"cooler_current", 0xE4, 0x4000, -16384},
        {"cooler_current", 0xE4, 0x8001, 1},           {"temp_min", 0xFA, 0x0001FFF4, -12},
        {"gps_latitude", 0x60, 0x80000000, INT32_MIN},
    };
    for (const Case& each : cases)
    {
        StatusBlock block{};
        // Eight bytes are written whatever the field's width, so in several cases set bits lie
        // beyond the field and must not leak into its value.
        Put<uint64_t>(block, each.offset, each.raw);
        const HardwareVariables variables = DecodeStatusBlock(block);
        EXPECT_EQ(variables.size(), 67);
        EXPECT_EQ(variables.at(each.name).intValue, each.value) << each.name;
    }
}

/// A store of the test's own.
class Rules : public Test
{
protected:
    bool Load(const std::string& items)
    {
        return LoadDocument("<KorvexSurveillanceConfig><Category name='C'>" + items +
                            "</Category></KorvexSurveillanceConfig>");
    }

    bool LoadDocument(const std::string& text)
    {
        return store.LoadSurveillanceConfig(Testing::WriteFile(Testing::TestFolder() / "rules.xml", text).c_str());
    }

    /// "category/designation status message" for each item.
    std::vector<std::string> Evaluate()
    {
        // The results are replaced, not extended: after a second load of three items, the test
        // below counts six lines and not nine.
        store.EvaluateSurveillance(results);
        std::vector<std::string> lines;
        for (const SurveillanceResult& result : results)
            lines.push_back(std::string(result.category) + "/" + result.designation + " " +
                            std::to_string(result.status) + " " + (result.message ? result.message : "(null)"));
        return lines;
    }

    CHardwareStatus store;
    SurveillanceResults results;
    StatusBlock block{};
};

// `more` takes further attributes, such as bitposition or logical. Values go between single quotes
// unescaped, so they must not contain one.
std::string Predicate(const std::string& key, const std::string& op, const std::string& threshold,
                      const std::string& more = "")
{
    return "<predicate datakey='" + key + "' operator='" + op + "' threshold='" + threshold + "' " + more + "/>";
}

TEST_F(Rules, PredicatesCompareAndFoldFromFirstToLast)
{
    // These values are chosen for the cases below: 16 has just bit 4 set, -12 has bit 63 set once
    // widened to 64 bits, and 24.5 exceeds 24 only if its fraction counts.
    Put<uint16_t>(block, 0xD0, 16);
    Put<int16_t>(block, 0xFA, -12);
    Put<float>(block, 0x114, 24.5F);
    ASSERT_TRUE(store.StoreStatusBlock(block));

    const auto status = [](auto... arguments) { return Predicate("NEBOR_status", arguments...); };
    const auto yes = [&](const char* more) { return status("equal", "16", more); };
    const auto no = [&](const char* more) { return status("equal", "3", more); };
    // Thresholds are read up to the first character that does not fit: " +16.9x" is 16, "0x10" is
    // 0 and an empty one is 0. An unknown key reads as -1. Bit position -1 means the whole value,
    // while 64 and -2 make even not_equal fail. The fold starts from false, so a lone predicate
    // with And fails. A predicate without `logical` overrides the result so far, which is why yes,
    // no ends false.
    std::vector<std::pair<std::string, bool>> cases = {
        {"", false},
        {status("Equal", "16"), false},
        {status("equal", " +16.9x"), true},
        {status("equal", "0x10"), false},
        {status("greater", ""), true},
        {Predicate("temp_min", "lesser", "-11"), true},
        {Predicate("nebor_status", "equal", "-1"), true},
        {Predicate("main_rotation_line_voltage", "greater", "24"), true},
        {Predicate("main_rotation_line_voltage", "lesser", "24"), false},
        {status("equal", "1", "bitposition='4'"), true},
        {status("equal", "0", "bitposition='0'"), true},
        {status("equal", "16", "bitposition='-1'"), true},
        {Predicate("temp_min", "equal", "1", "bitposition='63'"), true},
        {status("not_equal", "5", "bitposition='64'"), false},
        {status("not_equal", "5", "bitposition='-2'"), false},
        {status("equal", "1", "bitposition='3' logical='Or'") + status("equal", "1", "bitposition='4' logical='Or'"),
         true},
        {yes("logical='And'"), false},
        {yes("") + no("logical='Or'"), true},
        {yes("") + no("logical='And'"), false},
        {yes("") + yes("logical='And'"), true},
        {yes("") + yes("logical='Or'") + no("logical='or'"), false},
        {yes("") + no("") + yes(""), false}, // The third repeats the first, and is dropped.
    };
    // Whether 16 satisfies each operator against the thresholds 15, 16 and 17, in that order.
    const std::pair<const char*, std::array<bool, 3>> operators[] = {
        {"greater", {true, false, false}},      {"equal", {false, true, false}},
        {"lesser", {false, false, true}},       {"not_equal", {true, false, true}},
        {"greater_equal", {true, true, false}}, {"lesser_equal", {false, true, true}},
    };
    for (const auto& [name, holds] : operators)
        for (int index = 0; index < 3; ++index)
            cases.emplace_back(status(name, std::to_string(15 + index)), holds[index]);

    for (const auto& [predicates, holds] : cases)
    {
        ASSERT_TRUE(Load("<Data><State status='alarm' message='m'>" + predicates + "</State></Data>"));
        // Earlier documents stay loaded, so only the last line belongs to this one. When no state
        // holds, the status is 0 and the message is null.
        EXPECT_EQ(Evaluate().back(), holds ? "C/ 3 m" : "C/ 0 (null)") << predicates;
    }
}

TEST_F(Rules, EachItemReportsItsFirstStateThatHoldsAndLoadsAppend)
{
    // An unknown key reads as -1, so this predicate holds without any status block.
    const std::string holds = Predicate("none", "equal", "-1");
    // Nothing is reported for a category without a name, an item outside a category or a
    // lower-case <data>, yet an empty category name is accepted. The first state of 'first' has no
    // predicates and so does not hold; the second does, and the alarm after it is not reached.
    // Status 'OK' in capitals gives 0, where 'ok' gives 1.
    const std::string document =
        "<KorvexSurveillanceConfig><Category><Data designation='nameless'/></Category><Data designation='stray'/>"
        "<Category name='A'>text<!-- comment --><data designation='case'/>"
        "<Data designation='first'><State status='warning' message='w'/><State status='warning' message='w'>" +
        holds + "</State><State status='alarm'>" + holds + "</State></Data>" +
        "<Data designation='upper'><State status='OK'>" + holds + "</State></Data></Category>" +
        "<Category name=''><Data><State status='ok' message='a &amp; b'>" + holds +
        "</State></Data></Category></KorvexSurveillanceConfig>";
    ASSERT_TRUE(LoadDocument(document));
    EXPECT_THAT(Evaluate(), ElementsAre("A/first 2 w", "A/upper 0 ", "/ 1 a & b"));
    ASSERT_TRUE(LoadDocument(document));
    EXPECT_THAT(Evaluate(), SizeIs(6));
}

TEST_F(Rules, AnotherRootIsAcceptedWithoutItems)
{
    EXPECT_TRUE(LoadDocument("<Other><Category name='A'><Data/></Category></Other>"));
    EXPECT_TRUE(store.IsConfigured());
    EXPECT_THAT(Evaluate(), IsEmpty());
}

TEST_F(Rules, LoggedValuesAreMinusOneUntilThereIsABlock)
{
    // An item without a LogValue logs -1 and counts as restricted. Of two LogValues the last is
    // taken, so the second item logs temp_min, unrestricted.
    ASSERT_TRUE(Load("<Data/><Data><LogValue datakey='Foot_HR' restricted='true'/><LogValue datakey='temp_min'/></Data>"
                     "<Data><LogValue datakey='main_rotation_line_voltage' restricted='true'/></Data>"));
    const auto logged = [&] {
        Evaluate();
        std::vector<std::tuple<int64_t, float, int, int>> values;
        for (const SurveillanceResult& result : results)
            values.emplace_back(result.logValue, result.floatValue, result.isFloat, result.restricted);
        return values;
    };
    EXPECT_THAT(logged(), ElementsAre(FieldsAre(-1, -1, 0, 1), FieldsAre(-1, -1, 0, 0), FieldsAre(-1, -1, 0, 1)));

    Put<int16_t>(block, 0xFA, -12);
    Put<float>(block, 0x114, 24.5F);
    store.StoreStatusBlock(block);
    // An integer variable leaves floatValue at -1, and a float variable leaves logValue at -1 and
    // sets isFloat.
    EXPECT_THAT(logged(), ElementsAre(FieldsAre(-1, -1, 0, 1), FieldsAre(-12, -1, 0, 0), FieldsAre(-1, 24.5, 1, 1)));
}

TEST_F(Rules, SeeEveryFifteenthBlockAtOnceAndTurnsWithoutABlockCountApart)
{
    ASSERT_TRUE(Load("<Data><LogValue datakey='timestamp'/></Data>"));
    for (uint32_t turn = 0; turn < 46; ++turn)
    {
        Put<uint32_t>(block, 0x78, 100 + turn);
        // Turns 0, 15, 30 and 45 are accepted and the blocks between them are dropped.
        EXPECT_EQ(store.StoreStatusBlock(block), turn % 15 == 0);
        if (turn >= 3)
        {
            // The turns without a block have their own count, which starts at turn 3, so they are
            // accepted at 3, 18 and 33.
            EXPECT_EQ(store.StoreStatusBlock({}), turn % 15 == 3);
        }
        Evaluate();
        // The integer division finds the last accepted block: at turn 17 it is that of turn 15,
        // with the value 115. A turn without a block does not displace it.
        EXPECT_EQ(results.begin()->logValue, 100 + turn / 15 * 15);
    }
}

} // namespace
} // namespace ZRV::SDK

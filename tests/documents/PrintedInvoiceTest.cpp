// The printed invoice: the answers to the print questions read as counts.
#include "documents/PrintedInvoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lumenar::documents {
namespace {

TEST(PrintQuestionsTest, copiesAnswerKeepsOneToNineRoundedHalfToEven)
{
    const struct {
        const char* answer;
        std::optional<std::string> kept;
    } cases[] = {
        {"3", "3"},   {"  4 ", "4"}, {"+5", "5"},  {"2.5", "2"}, {"3.5", "4"}, {".5", "1"}, {"0.4", "1"},
        {"8.6", "9"}, {"9", "9"},    {"9.4", "1"}, {"9.5", "1"}, {"12", "1"},  {"0", "1"},  {"-2", "1"},
        {"two", "1"}, {"1e1", "1"},  {"2,5", "1"}, {"$2", "1"},  {"", {}},     {"   ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(copyCountFromAnswer(c.answer), c.kept) << '"' << c.answer << '"';
}

TEST(PrintQuestionsTest, copiesToPrintTakesAnythingOutsideOneToNineAsOne)
{
    const struct {
        const char* count;
        int copies;
    } cases[] = {{"1", 1}, {"3", 3}, {"9", 9}, {"0", 1}, {"10", 1}, {"-1", 1}, {"", 1}, {"x", 1}, {"0.2", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(copiesToPrint(c.count), c.copies) << '"' << c.count << '"';
}

TEST(PrintQuestionsTest, blankRowsAnswerGivesTenToTwentyRows)
{
    const struct {
        const char* answer;
        std::optional<int> rows;
    } cases[] = {
        {"15", 15}, {" 12 ", 12}, {"5", 10},    {"9", 10},    {"9.4", 10},  {"10", 10},  {"20", 20}, {"25", 20},
        {"21", 20}, {"14.5", 14}, {"15.5", 16}, {"20.5", 20}, {"20.7", 20}, {"abc", 10}, {"-3", 10}, {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(blankRowsFromAnswer(c.answer), c.rows) << '"' << c.answer << '"';
}

} // namespace
} // namespace lumenar::documents

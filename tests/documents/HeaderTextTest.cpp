// The header's typing rules: capitals as the user types, refused keys, refused company
// lines and their warnings.
#include "documents/HeaderText.h"

#include <gtest/gtest.h>

namespace lumenar::documents {
namespace {

// Types `keys` at the end of an empty line, as the window does.
std::string typed(std::string_view keys)
{
    // autoCapital sees the text already entered, with earlier letters raised, so the result
    // depends on feeding the keys in order.
    std::string text;
    for (char c : keys)
        text.push_back(autoCapital(text, c));
    return text;
}

// The comma rule needs a blank after the comma: "x,y" keeps its small y. In "smith, ill" the first
// two letters after the blank are raised and the third is not.
TEST(AutoCapital, raisesTheStartWordsAndTwoLettersAfterAComma)
{
    EXPECT_EQ(typed("j"), "J");
    EXPECT_EQ(typed("smith, il"), "Smith, IL");
    EXPECT_EQ(typed("smith, ill"), "Smith, ILl");
    EXPECT_EQ(typed("a b  c"), "A B  C");
    EXPECT_EQ(typed("ab"), "Ab") << "the second character is never raised by the comma rule";
    EXPECT_EQ(typed("x,y"), "X,y");
    EXPECT_EQ(typed("12 main st"), "12 Main St");
    // In UTF-8 the é takes two bytes, so x is the third byte but the second character after the
    // blank, and is raised.
    EXPECT_EQ(autoCapital("Café, é", 'x'), 'X') << "the character after the comma may take two bytes";
    EXPECT_EQ(autoCapital("", 'A'), 'A');
    EXPECT_EQ(autoCapital("", '1'), '1');
    EXPECT_EQ(autoCapital("", '\xE9'), '\xE9');
}

TEST(CompanyLines, refuseKeysAsTypedAndTextsWhenLeft)
{
    for (char c : std::string("![]`|{}*?\"<>")) {
        EXPECT_TRUE(companyKeyRefused(0, c)) << c;
        EXPECT_TRUE(companyKeyRefused(3, c)) << c;
    }
    for (char c : std::string(":/\\")) {
        EXPECT_TRUE(companyKeyRefused(0, c)) << c;
        EXPECT_FALSE(companyKeyRefused(1, c)) << c;
    }
    EXPECT_FALSE(companyKeyRefused(0, '\''));
    EXPECT_FALSE(companyKeyRefused(0, '.'));

    const std::string anyLine = "The company information cannot contain any of the following characters:\n"
        + std::string(36, ' ') + "* ? \" < > | ! ' [ ] { } `";
    const std::string nameLine =
        "The company name cannot contain any of the following characters:\n" + std::string(42, ' ') + ". : \\ /";
    struct Case {
        int line;
        const char* text;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {0, "Acme*Glass", anyLine},
        {2, "O'Brien", anyLine},
        {1, "Call {now}", anyLine},
        {0, "A.B. Glass", nameLine},
        {1, "A.B. Glass", std::nullopt},
        {0, "Glass: Block", nameLine},
        {0, "all accounts", "Cannot use the name 'all accounts'\n\nPlease try a different name."},
        {1, "All Accounts", std::nullopt},
        {0, "Jones Glass & Sons", std::nullopt},
        {3, "(217) 555-0142, ext. 4", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(companyLineRefusal(c.line, c.text), c.refusal) << c.line << ": " << c.text;
}

} // namespace
} // namespace lumenar::documents

// The dialogs fake must fail the test on a dialog nobody scripted; if its failure report
// were lost (say, dropped by the linker), every test relying on it would pass silently.
#include "support/FakeDialogs.h"
#include "support/FakeFileDialog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace lumenar::test {
namespace {

ports::Message question(const std::string& text, ports::MsgButtons buttons)
{
    ports::Message m;
    m.text = text;
    m.buttons = buttons;
    m.icon = ports::MsgIcon::Question;
    return m;
}

// EXPECT_NONFATAL_FAILURE passes only when its statement reports exactly one non-fatal failure
// whose text contains the given words. This needs a handler that reports to GoogleTest and
// returns; the default one in FakeDialogs aborts the program.
TEST(FakeDialogsTest, unscriptedDialogs_failTheTestNamingTheirText)
{
    FakeDialogs dialogs;
    // The inner EXPECT_EQ must hold: an answer other than Cancel would add a second failure and
    // break the count of one.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(dialogs.message(question("Delete all panels?", ports::MsgButtons::YesNo)), ports::MsgAnswer::Cancel),
        "unscripted question: \"Delete all panels?\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(dialogs.input("Number of copies?", "Lumenar", "1"), std::nullopt),
                            "unscripted input box: \"Number of copies?\"");
    dialogs.answers = {ports::MsgAnswer::Yes};
    // Yes is taken off the queue first and then refused, since RetryCancel offers only Retry and
    // Cancel.
    EXPECT_NONFATAL_FAILURE(dialogs.message(question("Try again?", ports::MsgButtons::RetryCancel)),
                            "not a button of the question \"Try again?\"");
    EXPECT_EQ(dialogs.prompts, std::vector<std::string>{"Number of copies?"});
    // A message is recorded before its answer is checked, so even the refused question is the last
    // text.
    EXPECT_EQ(dialogs.lastText(), "Try again?");
}

TEST(FakeDialogsTest, okBoxesAnswerThemselvesAndQuestionsTakeTheQueueInOrder)
{
    FakeDialogs dialogs;
    dialogs.answers = {ports::MsgAnswer::No, ports::MsgAnswer::Retry};
    dialogs.inputs = {std::string("Acme"), std::nullopt};

    // The Ok box returns before the queue is looked at, which leaves No for "Save?" and Retry for
    // "Locked."
    EXPECT_EQ(dialogs.message(question("Too large.", ports::MsgButtons::Ok)), ports::MsgAnswer::Ok);
    EXPECT_EQ(dialogs.message(question("Save?", ports::MsgButtons::YesNoCancel)), ports::MsgAnswer::No);
    EXPECT_EQ(dialogs.message(question("Locked.", ports::MsgButtons::RetryCancel)), ports::MsgAnswer::Retry);
    EXPECT_EQ(dialogs.input("Name?", "Lumenar", ""), "Acme");
    // A queued nullopt is a scripted cancel and reports nothing; an empty queue also gives
    // nullopt, but with a failure.
    EXPECT_EQ(dialogs.input("Folder?", "Lumenar", ""), std::nullopt);
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_TRUE(dialogs.inputs.empty());
}

TEST(FakeDialogsTest, fileDialogs_takeTheirQueueAndFailUnscriptedNamingTheTitle)
{
    FakeFileDialog files;
    // Both kinds of dialog share this queue: the open dialog takes the path, the save dialog the
    // cancel.
    files.answers = {std::filesystem::path("/tmp/Jones Glass.wri"), std::nullopt};
    EXPECT_EQ(files.openFile({" Text Files", "/tmp", "", "Text Files (*.wri *.txt)", ""}),
              std::filesystem::path("/tmp/Jones Glass.wri"));
    EXPECT_EQ(files.saveFile({"Save as PDF", "/tmp", "Jones Glass.pdf", "PDF files (*.pdf)", "pdf"}), std::nullopt);
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(files.openFile({" Text Files", "/tmp", "", "", ""}), std::nullopt),
                            "unscripted open dialog: \" Text Files\"");
    // ASSERT guards the indexing below. The count is three because the unscripted request is
    // recorded too.
    ASSERT_EQ(files.shown.size(), 3u);
    EXPECT_FALSE(files.shown[0].save);
    EXPECT_TRUE(files.shown[1].save);
    EXPECT_EQ(files.shown[1].request.suggestedName, "Jones Glass.pdf");
}

} // namespace
} // namespace lumenar::test

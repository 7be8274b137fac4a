// Compiled into every QtTest program: an unscripted dialog or a missing control fails the
// running test function; outside one (fixture teardown after the run) it ends the program.
#include "support/FakeDialogs.h"
#include "support/Widgets.h"

#include <QTest>

#include <string>

namespace {

void fail(const std::string& what, const char* file, int line)
{
    if (QTest::currentTestFunction())
        QTest::qFail(what.c_str(), file, line);
    else
        qFatal("%s", what.c_str());
}

const bool dialogFailuresReported = [] {
    lumenar::test::FakeDialogs::setFailureHandler([](const std::string& what) { fail(what, __FILE__, __LINE__); });
    return true;
}();

} // namespace

void lumenar::test::reportMissingControl(ui::ControlId id, std::source_location at)
{
    fail("no control " + std::string(ui::name(id)) + " of the kind asked for", at.file_name(),
         static_cast<int>(at.line()));
}

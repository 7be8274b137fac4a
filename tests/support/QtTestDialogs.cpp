// Compiled into every QtTest program: an unscripted dialog fails the running test
// function; outside one (fixture teardown after the run) it ends the program.
#include "support/FakeDialogs.h"

#include <QTest>

namespace {

const bool dialogFailuresReported = [] {
    lumenar::test::FakeDialogs::setFailureHandler([](const std::string& what) {
        if (QTest::currentTestFunction())
            QTest::qFail(what.c_str(), __FILE__, __LINE__);
        else
            qFatal("%s", what.c_str());
    });
    return true;
}();

} // namespace

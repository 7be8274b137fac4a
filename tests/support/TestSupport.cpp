// Linked into every GoogleTest program (an object library, so nothing here is dropped):
// an unscripted dialog fails the running test case.
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

namespace {

const bool dialogFailuresReported = [] {
    lumenar::test::FakeDialogs::setFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    return true;
}();

} // namespace

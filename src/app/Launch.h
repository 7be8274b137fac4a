// The program from launch to exit: options, single copy, start-up, the main window and
// the clean end. main() only calls runLumenar.
#pragma once

#include "lifecycle/Startup.h"

#include <QStringList>

namespace lumenar::app {

// The data and program folders from the options --data-folder / --program-folder, the
// environment variables LUMENAR_DATA_FOLDER / LUMENAR_PROGRAM_FOLDER, or the defaults:
// ~/Lumenar, and the executable's folder when it is writable (else ~/Lumenar).
lifecycle::DataPaths resolvePaths(const QStringList& arguments);

int runLumenar(int argc, char** argv);

} // namespace lumenar::app

// The process from launch to exit: what main() does before anything else, the options,
// and the Application that runs the program.
#pragma once

namespace lumenar::app {

// No core dumps for this process and nobody attaches to it: its memory holds the data
// file's password. Call first thing in main().
void disableCoreDumps();

int runLumenar(int argc, char** argv);

} // namespace lumenar::app

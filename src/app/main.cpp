/*
 * Calls disableCoreDumps() before runLumenar(), whose result becomes the exit code.
 */
#include "app/Launch.h"

int main(int argc, char** argv)
{
    lumenar::app::disableCoreDumps();
    return lumenar::app::runLumenar(argc, argv);
}

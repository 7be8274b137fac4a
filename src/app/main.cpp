#include "app/Launch.h"

int main(int argc, char** argv)
{
    return lumenar::app::runLumenar(argc, argv);
}

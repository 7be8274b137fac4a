#include "calc/LayoutSolver.h"

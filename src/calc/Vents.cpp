#include "calc/Vents.h"

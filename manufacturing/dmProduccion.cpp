#include "manufacturing/dmProduccion.h"

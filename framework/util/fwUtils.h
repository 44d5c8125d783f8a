#pragma once

// The framework's free helpers, one header per subject.
#include "framework/util/fwUtilsDates.h"
#include "framework/util/fwUtilsFiles.h"
#include "framework/util/fwUtilsNumbers.h"
#include "framework/util/fwUtilsSystem.h"
#include "framework/util/fwUtilsTexts.h"

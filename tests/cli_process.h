#pragma once
// Moved to the shared test-support folder.
#include "support/cli_process.h"

#pragma once

// What the program's parts register at start: the shell's own dialogs behind
// the start-up's hooks, and each area's windows, base-table loaders and view
// regenerations. Run once, on the user-interface thread, before the start-up.
void RegisterProgramParts();

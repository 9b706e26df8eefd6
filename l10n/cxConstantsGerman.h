// cxConstantsGerman: applies the German texts of the component stand-ins once per process.
// The program entry calls InitializeCxConstantsGerman before the start-up sequence, so no stand-in
// has built a caption before its text is German, and FinalizeCxConstantsGerman at the end.
#pragma once

// Applies the table to the text lookup and has the format controller read its formats again.
// Guarded by a counter: only the first call does the work.
void InitializeCxConstantsGerman();

// Counterpart at program end: only counts down; the replacements stay for the rest of the process.
void FinalizeCxConstantsGerman();

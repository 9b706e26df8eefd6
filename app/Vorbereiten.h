// Vorbereiten: the preparation step of the start-up, run while the splash screen shows.
#pragma once

// Reports "Initialisieren", sets ProgramFolder, reports "Landeskalvungen laden ...".
void PrepareStart();

#pragma once

// Hands the memory the program freed back to the system, so that what a big step (the
// loading) left free does not stay counted against the game.
void ReleaseFreeMemory();

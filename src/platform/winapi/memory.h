#pragma once

// Makes freed memory go back to the system at once, from every thread's heap: left to
// itself, the allocator raises its limits as large blocks come and go and keeps megabytes of
// what the decoding threads freed. Called first thing, before anything is allocated.
void ReturnFreedMemoryAtOnce();

// Hands the memory the program freed back to the system, so that what a big step (the
// loading) left free does not stay counted against the game.
void ReleaseFreeMemory();

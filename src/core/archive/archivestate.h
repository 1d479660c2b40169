#pragma once

// What the archive does with the readings it is given.
enum class ArchiveState {
    Closed, // not opened (yet): readings are not kept
    Opening, // opening after the first paint: readings wait in memory
    Writable, // readings are committed every second
    ReadOnly, // another running instance writes the file: this one only reads
    Failed, // the file cannot be written now: readings wait in memory, tried again every second
};

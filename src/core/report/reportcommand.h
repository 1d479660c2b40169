#pragma once

struct CommandLine;

// The command line's --report: reads the settings and the archive, writes
// the PDF and answers the exit status (0, or 1 after one line on standard
// error), without a window. Needs the application object.
namespace ReportCommand {
int run(const CommandLine& options);
} // namespace ReportCommand

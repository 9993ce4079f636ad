#pragma once
// Standard input and output as bytes: the command line's output is the same on every
// platform, with no line endings rewritten, and UTF-8 on a console.

namespace StdStreams {

void UseBytes();

}  // namespace StdStreams

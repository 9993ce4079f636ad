#include "io/platform/std_streams.h"

namespace StdStreams {

void UseBytes()
{}  // POSIX streams are bytes already

}  // namespace StdStreams

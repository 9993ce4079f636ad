#include "io/platform/std_streams.h"

#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>
#include <windows.h>

namespace StdStreams {

void UseBytes()
{
    // Text mode would turn every "\n" into "\r\n" and eat "\r" on input.
    for (FILE *f : {stdin, stdout, stderr})
        _setmode(_fileno(f), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
}

}  // namespace StdStreams

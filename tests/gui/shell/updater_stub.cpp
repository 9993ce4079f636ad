// Stands in for the updater: writes the arguments it got, one a line, to "args.txt"
// in its working folder (written under another name first, so a reader never sees
// half of it).
#include <cstdio>
#include <fstream>

int main(int argc, char **argv)
{
    {
        std::ofstream out("args.part", std::ios::binary);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
    return std::rename("args.part", "args.txt") == 0 ? 0 : 1;
}

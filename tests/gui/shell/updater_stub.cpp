// Stands in for the updater: writes the arguments it got, one a line in UTF-8, to
// "args.txt" in its working folder (written under another name first, so a reader
// never sees half of it).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

// The arguments as the program was given them: the narrow argv would pass them
// through the ANSI code page.
static std::vector<std::string> arguments(int, char **)
{
    std::vector<std::string> out;
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string s(n > 0 ? n - 1 : 0, '\0');
        if (n > 1)
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, s.data(), n, nullptr, nullptr);
        out.push_back(s);
    }
    LocalFree(wide);
    return out;
}
#else
static std::vector<std::string> arguments(int argc, char **argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

int main(int argc, char **argv)
{
    {
        std::ofstream out("args.part", std::ios::binary);
        for (const std::string &a : arguments(argc, argv))
            out << a << '\n';
    }
    return std::rename("args.part", "args.txt") == 0 ? 0 : 1;
}

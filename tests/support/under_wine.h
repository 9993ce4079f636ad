#pragma once
// Whether a Windows test program runs under Wine rather than Windows: a few system
// behaviours differ there, and the tests that meet them say so and step aside.

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

inline bool RunningUnderWine()
{
#if defined(Q_OS_WIN)
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

#include "io/platform/file_kind.h"

#include <QDir>

#include <windows.h>

namespace FileKind {

Kind Of(const QString &path)
{
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // No access asked: this opens pipes and devices without reading from them.
    HANDLE h = ::CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD attributes = ::GetFileAttributesW(native.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return Kind::Missing;
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::Regular;
    }
    Kind kind = Kind::Other;
    switch (::GetFileType(h)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION info{};
        kind = ::GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                   ? Kind::Folder
                   : Kind::Regular;
        break;
    }
    case FILE_TYPE_PIPE:
        kind = Kind::Fifo;
        break;
    case FILE_TYPE_CHAR:  // NUL or a console reads as a stream, as on Linux
    default:
        break;
    }
    ::CloseHandle(h);
    return kind;
}

}  // namespace FileKind

#include "io/platform/file_kind.h"

#include <QFile>
#include <sys/stat.h>

namespace FileKind {

Kind Of(const QString &path)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Kind::Missing;
    if (S_ISREG(st.st_mode))
        return Kind::Regular;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    if (S_ISFIFO(st.st_mode))
        return Kind::Fifo;
    if (S_ISSOCK(st.st_mode))
        return Kind::Socket;
    if (S_ISBLK(st.st_mode))
        return Kind::Device;
    return Kind::Other;  // a terminal or /dev/null reads as a stream
}

}  // namespace FileKind

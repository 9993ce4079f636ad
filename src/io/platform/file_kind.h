#pragma once
// What a path names, asked before a file is opened: a FIFO without a writer, a socket or
// a device would block or mislead a reader that expects a file.

#include <QString>

namespace FileKind {

// Device: a block device. A terminal or the null device is Other and reads as a stream.
enum class Kind { Missing, Regular, Folder, Fifo, Socket, Device, Other };

Kind Of(const QString &path);

}  // namespace FileKind

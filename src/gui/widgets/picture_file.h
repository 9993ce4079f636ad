#pragma once
// Pictures written to a file as PNG through a temporary file: a full disk or a
// refused write leaves no cut picture behind, and a file of that name stays as
// it was.

#include <QString>

class QImage;

// Empty when written; else why not (the file system's words).
QString WritePicture(const QImage &image, const QString &path);
// "图片没有保存：<path>（<reason>）"
QString PictureNotSavedMessage(const QString &path, const QString &reason);

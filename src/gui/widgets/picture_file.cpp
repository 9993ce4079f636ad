#include "gui/widgets/picture_file.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

QString WritePicture(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString PictureNotSavedMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("图片没有保存：%1（%2）").arg(QDir::toNativeSeparators(path), reason);
}

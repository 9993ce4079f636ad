#include "gui/widgets/picture_file.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <memory>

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

PictureExport::PictureExport(QStringList files, Render render, QObject *parent)
    : QObject(parent)
    , m_files(std::move(files))
    , m_render(std::move(render))
{}

void PictureExport::Start()
{
    m_part = 0;
    QTimer::singleShot(0, this, &PictureExport::next);
}

void PictureExport::next()
{
    if (m_part >= m_files.size()) {
        emit finished({});
        return;
    }
    const QString file = m_files[m_part];
    const auto why = std::make_shared<QString>();
    QThread *writer = QThread::create([image = m_render(m_part), file, why] { *why = WritePicture(image, file); });
    connect(writer, &QThread::finished, writer, &QObject::deleteLater);
    connect(writer, &QThread::finished, this, [this, file, why] {
        if (!why->isEmpty()) {
            emit finished(PictureNotSavedMessage(file, *why));
            return;
        }
        ++m_part;
        emit progress(m_part, static_cast<int>(m_files.size()));
        QTimer::singleShot(0, this, &PictureExport::next);
    });
    writer->start();
}

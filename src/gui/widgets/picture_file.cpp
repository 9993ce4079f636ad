/*
 * Writes images as PNG, singly or as a series that appears under its final names only at the end.
 * For a series, next() runs once per part: it renders, hands the image to a writer thread and is
 * queued again when that thread finishes. After the last part the same method renames the
 * temporary files, while end() deletes them on a stop or failure.
 */
#include "gui/widgets/picture_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // The format is named because a path ending in ".part" does not tell it.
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

QString PictureStoppedMessage(const QStringList &files)
{
    QStringList names;
    for (const QString &f : files)
        names << QFileInfo(f).fileName();
    return QStringLiteral("已停止，图片没有保存：%1").arg(names.join(u'、'));
}

PictureExport::PictureExport(QStringList files, Render render, QObject *parent)
    : QObject(parent)
    , m_files(std::move(files))
    , m_render(std::move(render))
{}

PictureExport::~PictureExport()
{
    // Either the writer sees this flag once it has written, or its file is there by now.
    m_gone->store(true);
    if (!m_writing.isEmpty())
        QFile::remove(m_writing);
    for (const QString &temp : std::as_const(m_written))
        QFile::remove(temp);
}

void PictureExport::Start()
{
    m_part = 0;
    m_written.clear();
    // Queued, so Start returns before the first render and before finished can be emitted.
    QTimer::singleShot(0, this, &PictureExport::next);
}

void PictureExport::end(const QString &problem)
{
    for (const QString &temp : std::as_const(m_written))
        QFile::remove(temp);
    m_written.clear();
    emit finished(problem);
}

void PictureExport::next()
{
    // Asked before the renaming too, so a stop during the last part still discards everything.
    if (m_stopping) {
        end(PictureStoppedMessage(m_files));
        return;
    }
    if (m_part >= m_files.size()) {
        // Every part is there: each takes its name, an older file of that name going.
        for (int i = 0; i < m_files.size(); ++i) {
            // QFile::rename does not overwrite, so the older file has to go first.
            QFile::remove(m_files[i]);
            QFile temp(m_written[i]);
            if (!temp.rename(m_files[i])) {
                const QString why = temp.errorString();
                // If the second of three renames fails (i = 1), this removes the first file under
                // its final name and end() removes the two remaining temporaries.
                for (int k = 0; k < i; ++k)
                    QFile::remove(m_files[k]);
                end(PictureNotSavedMessage(m_files[i], why));
                return;
            }
        }
        m_written.clear();
        emit finished({});
        return;
    }
    const QString file = m_files[m_part];
    const QString temp = file + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    // Shared with the writer thread, which may outlive this object; it is read only after that
    // thread has finished, so it needs no lock.
    const auto why = std::make_shared<QString>();
    m_writing = temp;
    // The capture calls m_render here, on the calling thread; only WritePicture runs on the new
    // one.
    QThread *writer = QThread::create([image = m_render(m_part), temp, why, gone = m_gone] {
        *why = WritePicture(image, temp);
        if (gone->load())
            QFile::remove(temp);
    });
    connect(writer, &QThread::finished, writer, &QObject::deleteLater);
    connect(writer, &QThread::finished, this, [this, file, temp, why] {
        m_writing.clear();
        if (!why->isEmpty()) {
            end(PictureNotSavedMessage(file, *why));
            return;
        }
        m_written << temp;
        ++m_part;
        emit progress(m_part, static_cast<int>(m_files.size()));
        QTimer::singleShot(0, this, &PictureExport::next);
    });
    writer->start();
}

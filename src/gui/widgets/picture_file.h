#pragma once
// Pictures written to a file as PNG through a temporary file: a full disk or a
// refused write leaves no cut picture behind, and a file of that name stays as
// it was.

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

// Empty when written; else why not (the file system's words).
QString WritePicture(const QImage &image, const QString &path);
// "图片没有保存：<path>（<reason>）"
QString PictureNotSavedMessage(const QString &path, const QString &reason);

// Pictures of several parts written one after another: each part drawn on the
// window's thread between events, its encoding and writing on a thread of its
// own, so the window keeps running and at most two parts are held at once.
// The parts go to temporary files that take their names once all are written:
// a stop or a part that cannot be written leaves none of them behind, and
// older files of those names as they were.
class PictureExport : public QObject
{
    Q_OBJECT

public:
    using Render = std::function<QImage(int part)>;
    PictureExport(QStringList files, Render render, QObject *parent = nullptr);
    // A window closed during the export takes its parts with it.
    ~PictureExport() override;
    void Start();
    // Ends the export once the part being written is: nothing is kept.
    void Stop() { m_stopping = true; }

signals:
    void progress(int written, int total);
    // Empty when every file was written; else the message naming the one that
    // was not, and why, or saying that the export was stopped.
    void finished(const QString &problem);

private:
    void next();
    void end(const QString &problem);

    QStringList m_files, m_written;  // the temporary files written so far
    QString m_writing;                // the one being written
    std::shared_ptr<std::atomic_bool> m_gone = std::make_shared<std::atomic_bool>(false);
    Render m_render;
    int m_part = 0;
    bool m_stopping = false;
};

// "已停止，图片没有保存：<names>"
QString PictureStoppedMessage(const QStringList &files);

/*
 * Builds chart views and turns result tables and widgets into clipboard text, CSV files and
 * pictures. Buttons ties the rest together: a click asks the caller's `ready`, then gets a
 * proposed name and a path, and only then pulls the rows or the picture and hands them to SaveCsv
 * or SavePicture. Nothing is kept between calls; what is shown at the click comes from the
 * functions in Actions.
 */
#include "gui/generation/table_export.h"
#include "gui/widgets/picture_file.h"

#include "core/model/csv.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/message_box.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QTextDocument>
#include <QValueAxis>
#include <cmath>

namespace TableExport {

// The view takes ownership of the chart, but has no parent itself: the caller must place it in a
// layout or give it one.
QChartView *ChartView(const QString &title, int height)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 2, 4, 2));
    auto *view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(height);
    return view;
}

// Dynamic ticks fall on anchor + k * step inside the axis range: anchor 0 and step 5 on a range of
// 3 to 17 give 5, 10 and 15.
void RoundTicks(QValueAxis *axis, double anchor, double step)
{
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(anchor);
    axis->setTickInterval(step);
}

QString Text(const QList<QStringList> &table)
{
    QStringList lines;
    for (const QStringList &row : table)
        lines << row.join(u'\t');
    return lines.join(u'\n') + u'\n';
}

bool SaveCsv(QWidget *parent, const QString &path, const QList<QStringList> &table)
{
    // QSaveFile writes to a temporary file and renames it in commit(), so a failure at any of the
    // three steps leaves an existing file at `path` as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(Csv::Document(table)) < 0 || !f.commit()) {
        MsgBox::Information(parent, QStringLiteral("无法保存：") + f.errorString());
        return false;
    }
    return true;
}

QList<QStringList> WithNote(QList<QStringList> table, const QString &note)
{
    // Each row gets one more cell, empty from the third row on, so the columns stay even. A table
    // with a header alone gets the title but no note.
    for (qsizetype r = 0; r < table.size(); ++r)
        table[r] << (r == 0 ? QStringLiteral("说明") : r == 1 ? note : QString());
    return table;
}

QImage Picture(QWidget *area, QStringList lines)
{
    const QPixmap charts = area->grab();
    // grab() counts device pixels, text layout logical ones. At ratio 2 a grab of 1600 x 800 is
    // 800 x 400 logical; under a 50 high text the image becomes 1600 x 900 pixels.
    const qreal ratio = charts.devicePixelRatio();
    const int width = static_cast<int>(charts.width() / ratio);
    QTextDocument text;
    text.setDefaultFont(area->font());
    text.setDocumentMargin(8);
    text.setTextWidth(width);
    lines.removeAll(QString());
    text.setPlainText(lines.join(u'\n'));
    const int head = static_cast<int>(std::ceil(text.size().height()));
    QImage image(QSize(width, head + static_cast<int>(charts.height() / ratio)) * ratio, QImage::Format_ARGB32);
    // Set before the painter starts, so that `head` and the text are drawn in logical units.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter p(&image);
    text.drawContents(&p);
    p.drawPixmap(0, head, charts);
    return image;
}

bool SavePicture(QWidget *parent, const QString &path, const QImage &image)
{
    if (const QString why = WritePicture(image, path); !why.isEmpty()) {
        MsgBox::Information(parent, PictureNotSavedMessage(path, why));
        return false;
    }
    return true;
}

// The row comes back without a parent, for the caller's layout. Each handler holds its own copy of
// `actions` and is dropped with `parent`, so what those functions refer to must live as long as
// `parent`.
QHBoxLayout *Buttons(QWidget *parent, Actions actions)
{
    auto *copy = new QPushButton(QStringLiteral("复制"), parent);
    auto *saveCsv = new QPushButton(QStringLiteral("保存 CSV…"), parent);
    auto *saveChart = new QPushButton(QStringLiteral("保存图片…"), parent);
    copy->setObjectName(QStringLiteral("copyRows"));
    saveCsv->setObjectName(QStringLiteral("saveCsv"));
    saveChart->setObjectName(QStringLiteral("saveChart"));
    auto *row = new QHBoxLayout;
    row->addWidget(copy);
    row->addWidget(saveCsv);
    row->addWidget(saveChart);
    row->addStretch(1);
    QObject::connect(copy, &QPushButton::clicked, parent, [actions] {
        if (actions.ready(QStringLiteral("复制")))
            QApplication::clipboard()->setText(Text(actions.table()));
    });
    QObject::connect(saveCsv, &QPushButton::clicked, parent, [parent, actions] {
        if (!actions.ready(QStringLiteral("保存")))
            return;
        // suggestedName and note may be unset, and calling an empty std::function throws, hence
        // the tests.
        const QString name = actions.suggestedName ? actions.suggestedName(QStringLiteral("csv")) : QString();
        if (const auto path = DialogHost::ChooseFile(
                parent, {QStringLiteral("保存 CSV"), true, QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("csv"), name}))
            SaveCsv(parent, *path, actions.note ? WithNote(actions.table(), actions.note()) : actions.table());
    });
    QObject::connect(saveChart, &QPushButton::clicked, parent, [parent, actions] {
        if (!actions.ready(QStringLiteral("保存")))
            return;
        const QString name = actions.suggestedName ? actions.suggestedName(QStringLiteral("png")) : QString();
        if (const auto path = DialogHost::ChooseFile(
                parent, {QStringLiteral("保存图片"), true, QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("png"), name}))
            SavePicture(parent, *path, actions.picture());
    });
    return row;
}

}  // namespace TableExport

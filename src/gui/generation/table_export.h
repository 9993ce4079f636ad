#pragma once
// What the backtest window's result pages share: a chart view, round axis
// ticks, and the row table copied, saved as CSV and the charts saved as a
// picture under the lines that say what they show.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QChartView;
class QHBoxLayout;
class QValueAxis;
class QWidget;

namespace TableExport {

QChartView *ChartView(const QString &title, int height);
// An axis on round numbers: `step` apart from `anchor`.
void RoundTicks(QValueAxis *axis, double anchor, double step);

// Rows as tab-separated text, as "复制" puts them on the clipboard.
QString Text(const QList<QStringList> &table);
// False after saying why on `parent`.
bool SaveCsv(QWidget *parent, const QString &path, const QList<QStringList> &table);
// The table with a last column "说明" holding `note` in its first row: what the rows
// are of travels with them, and the header stays the first line (the import reads
// its columns from there and passes over the rest).
QList<QStringList> WithNote(QList<QStringList> table, const QString &note);
// The picture of `area` under `lines` (empty ones left out).
QImage Picture(QWidget *area, QStringList lines);
// False after saying why on `parent`; a picture that could not be written leaves no file.
bool SavePicture(QWidget *parent, const QString &path, const QImage &image);

// "复制", "保存 CSV…" and "保存图片…" in a row. Each first asks `ready` with what
// it would do ("复制", "保存"), which says why not and returns false when
// there is nothing; the files are chosen in the shared file dialog.
struct Actions {
    std::function<bool(const QString &what)> ready;
    std::function<QList<QStringList>()> table;
    std::function<QImage()> picture;
    // The name the save dialogs propose, from what is saved ("csv" or "png").
    std::function<QString(const QString &suffix)> suggestedName = {};
    // What the saved CSV says of itself (see WithNote); copying leaves it out.
    std::function<QString()> note = {};
};
QHBoxLayout *Buttons(QWidget *parent, Actions actions);

}  // namespace TableExport

#include "gui/widgets/grid_csv.h"

#include "core/model/csv.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace GridCsv {

namespace {

// A cell as a spreadsheet should get it: without the blanks that only align it in
// the grid (" 12 ", "组 30" and "组  5" of the group forms), other texts unchanged.
// Read by hand and without a copy where nothing changes: it runs for every cell.
QStringView unpadded(QStringView shown, QString &scratch)
{
    const QStringView t = shown.trimmed();
    qsizetype word = 0;
    while (word < t.size() && !t[word].isDigit() && !t[word].isSpace())
        ++word;
    if (word == 0 || word == t.size() || t[word] != u' ')
        return t;
    qsizetype number = word;
    while (number < t.size() && t[number] == u' ')
        ++number;
    if (number == t.size())
        return t;
    for (qsizetype k = number; k < t.size(); ++k)
        if (!t[k].isDigit())
            return t;
    scratch = t.left(word).toString() + t.sliced(number);
    return scratch;
}

// The cell as the export reads it: a box without text as its tick.
QStringView shown(const Table &t, int row, int c)
{
    const int column = t.columns[c];
    const QString &text = t.cells->text(row, column);
    if (!text.isEmpty())
        return text;
    const GridCell cell = t.cells->cell(row, column);
    return cell.checkable && cell.checked ? QStringView(u"√") : QStringView();
}

// The columns kept: a column at the end with no header and no text (a filler)
// is no column of the data.
int keptColumns(const Table &t)
{
    const int rows = t.Rows();
    auto keep = static_cast<int>(t.columns.size());
    while (keep > 0 && t.header[keep - 1].isEmpty()) {
        bool empty = true;
        for (int r = 0; r < rows && empty; ++r)
            empty = shown(t, r, keep - 1).trimmed().isEmpty();
        if (!empty)
            break;
        --keep;
    }
    return keep;
}

// Whether a cell, once unpadded, is digits a spreadsheet would change. Most
// cells are told by their first character.
bool changedAsNumber(QStringView text, QString &scratch)
{
    if (text.isEmpty() || (text[0] != u'0' && !text[0].isSpace() && text.size() <= 11))
        return false;
    return Csv::ChangedAsNumber(unpadded(text, scratch));
}

}  // namespace

QList<QStringList> Records(const Table &t)
{
    const int keep = keptColumns(t);
    QList<QStringList> out;
    out << t.header.first(keep);
    QString scratch;
    for (int r = 0; r < t.Rows(); ++r) {
        QStringList line;
        line.reserve(keep);
        for (int c = 0; c < keep; ++c)
            line << unpadded(shown(t, r, c), scratch).toString();
        out << line;
    }
    return out;
}

Outcome Write(const Table &t, const QString &path, const std::atomic_bool *stop,
              const std::function<void(int rows)> &progress)
{
    const int keep = keptColumns(t), rows = t.Rows();
    // The columns whose digit cells take the spreadsheet's text form, as Csv::Text finds them.
    QList<bool> digitColumns(keep, false);
    QString scratch;
    // Row by row, as the cells lie in memory.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < keep; ++c)
            if (!digitColumns[c])
                digitColumns[c] = changedAsNumber(shown(t, r, c), scratch);

    Outcome outcome;
    QSaveFile file(path);
    const auto failed = [&] {
        outcome.error = file.errorString();
        file.cancelWriting();
        return outcome;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (file.write("\xEF\xBB\xBF", 3) != 3)
        return failed();
    Csv::Writer w(digitColumns);
    for (int c = 0; c < keep; ++c)
        w.Add(t.header[c], c);
    w.EndRecord();
    // Written a few thousand rows at a time: the file grows as the rows are read.
    constexpr int kChunk = 4000;
    for (int from = 0; from < rows; from += kChunk) {
        if (stop && stop->load()) {
            file.cancelWriting();
            outcome.stopped = true;
            return outcome;
        }
        const int to = std::min(rows, from + kChunk);
        for (int r = from; r < to; ++r) {
            for (int c = 0; c < keep; ++c)
                w.Add(unpadded(shown(t, r, c), scratch), c);
            w.EndRecord();
        }
        const QByteArray bytes = w.Take();
        if (file.write(bytes) != bytes.size())
            return failed();
        outcome.rows = to;
        if (progress)
            progress(to);
    }
    if (const QByteArray rest = w.Take(); !rest.isEmpty() && file.write(rest) != rest.size())
        return failed();
    if (!file.commit()) {
        outcome.error = file.errorString();
        return outcome;
    }
    outcome.written = true;
    outcome.rows = rows;
    return outcome;
}

QString Message(const Outcome &o, const QString &path)
{
    if (o.written)
        return QStringLiteral("已导出 CSV：%1（%2 行，%3）")
            .arg(QFileInfo(path).fileName())
            .arg(o.rows)
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    if (o.stopped)
        return QStringLiteral("已停止，未导出 CSV：%1").arg(QDir::toNativeSeparators(path));
    return QStringLiteral("导出失败：%1（%2）").arg(QDir::toNativeSeparators(path), o.error);
}

}  // namespace GridCsv

CsvExport::CsvExport(GridCsv::Table table, QString path, QObject *parent)
    : QObject(parent)
    , m_table(std::make_shared<const GridCsv::Table>(std::move(table)))
    , m_path(std::move(path))
{}

void CsvExport::Start()
{
    const auto outcome = std::make_shared<GridCsv::Outcome>();
    const auto written = std::make_shared<std::atomic_int>(0);
    // The thread holds all it reads and touches no object: its count is looked
    // at from here, a few times a second.
    QThread *writer = QThread::create([table = m_table, path = m_path, stop = m_stop, outcome, written] {
        *outcome = GridCsv::Write(*table, path, stop.get(), [&written](int rows) { written->store(rows); });
    });
    auto *poll = new QTimer(this);
    poll->setInterval(100);
    connect(poll, &QTimer::timeout, this, [this, written] {
        if (const int rows = written->load(); rows != m_rows) {
            m_rows = rows;
            emit progress(rows, m_table->Rows());
        }
    });
    connect(writer, &QThread::finished, writer, &QObject::deleteLater);
    connect(writer, &QThread::finished, this, [this, outcome, poll] {
        poll->deleteLater();
        m_rows = outcome->rows;
        emit finished(*outcome);
    });
    poll->start();
    writer->start();
}

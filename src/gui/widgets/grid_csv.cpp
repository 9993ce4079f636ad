#include "gui/widgets/grid_csv.h"

#include "core/model/csv.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <thread>

namespace GridCsv {

namespace {

// A cell as a spreadsheet should get it: without the blanks that only align it in
// the grid (" 12 ", "组 30" and "组  5" of the group forms), other texts unchanged.
QStringView unpaddedText(QStringView shown, QString &scratch)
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

// It runs for every cell: one that starts with a digit and ends in no blank is
// told at once.
inline QStringView unpadded(QStringView shown, QString &scratch)
{
    if (shown.isEmpty())
        return shown;
    const char16_t first = shown.utf16()[0], last = shown.utf16()[shown.size() - 1];
    if (first >= u'0' && first <= u'9' && last > u' ' && last < 0x80)
        return shown;
    return unpaddedText(shown, scratch);
}

// A row of the cells as the export reads them: a box without text as its tick.
void rowOf(const Table &t, int row, QStringView *out)
{
    t.cells->rowTexts(row, t.columns, out);
    for (qsizetype c = 0; c < t.columns.size(); ++c)
        if (out[c].isEmpty()) {
            const GridCell cell = t.cells->cell(row, t.columns[c]);
            out[c] = cell.checkable && cell.checked ? QStringView(u"√") : QStringView();
        }
}

// The columns kept: a column at the end with no header and no text (a filler)
// is no column of the data.
int keptColumns(const Table &t, std::vector<QStringView> &row)
{
    const auto columns = static_cast<int>(t.columns.size());
    int keep = columns;
    while (keep > 0 && t.header[keep - 1].isEmpty())
        --keep;
    // A text in one of those keeps it and the ones before it.
    for (int r = 0; r < t.Rows() && keep < columns; ++r) {
        rowOf(t, r, row.data());
        for (int c = columns - 1; c >= keep; --c)
            if (!row[static_cast<std::size_t>(c)].trimmed().isEmpty()) {
                keep = c + 1;
                break;
            }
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
    std::vector<QStringView> row(static_cast<std::size_t>(t.columns.size()));
    const int keep = keptColumns(t, row);
    QList<QStringList> out;
    out << t.header.first(keep);
    QString scratch;
    for (int r = 0; r < t.Rows(); ++r) {
        rowOf(t, r, row.data());
        QStringList line;
        line.reserve(keep);
        for (int c = 0; c < keep; ++c)
            line << unpadded(row[static_cast<std::size_t>(c)], scratch).toString();
        out << line;
    }
    return out;
}

namespace {

// A big table's rows are written into memory on several threads at once, each
// taking a run of rows of its own; the file gets them in their order.
constexpr int kRowsPerPart = 2500;  // at most, between two looks at a stop
constexpr int kFewestRowsPerPart = 500;

int threadsToUse()
{
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}

// [from, to) cut into at most `parts` runs of rows, none much shorter than kFewestRowsPerPart.
std::vector<std::pair<int, int>> runs(int from, int to, int parts)
{
    const int n = to - from;
    parts = std::clamp(n / kFewestRowsPerPart, 1, parts);
    std::vector<std::pair<int, int>> out;
    for (int p = 0; p < parts; ++p)
        out.emplace_back(from + static_cast<int>(qint64(n) * p / parts),
                         from + static_cast<int>(qint64(n) * (p + 1) / parts));
    return out;
}

// work(i) for every i < n at once, the last on this thread; back when all have ended.
template <typename Work> void atOnce(std::size_t n, const Work &work)
{
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i + 1 < n; ++i)
        threads.emplace_back([&work, i] { work(i); });
    if (n > 0)
        work(n - 1);
    for (std::thread &th : threads)
        th.join();
}

}  // namespace

Outcome Write(const Table &t, const QString &path, const std::atomic_bool *stop,
              const std::function<void(int rows)> &progress)
{
    const auto width = static_cast<std::size_t>(t.columns.size());
    std::vector<QStringView> row(width);
    const int keep = keptColumns(t, row), rows = t.Rows();
    // The columns whose digit cells take the spreadsheet's text form, as Csv::Text
    // finds them: guessed from the first rows, the rows written with that guess,
    // and a run written again where the rest proved it wrong (a rare table).
    QList<bool> guess(keep, false);
    QString scratch;
    for (int r = 0; r < std::min(rows, kFewestRowsPerPart); ++r) {
        rowOf(t, r, row.data());
        for (int c = 0; c < keep; ++c)
            if (!guess[c])
                guess[c] = changedAsNumber(row[static_cast<std::size_t>(c)], scratch);
    }
    struct Part {
        int from = 0, to = 0;
        QByteArray bytes;
        QList<bool> found, plain;
    };
    const auto writeRows = [&t, keep, width](Part &part, const QList<bool> &digitColumns) {
        Csv::Writer w(digitColumns);
        std::vector<QStringView> cells(width);
        QString scratch;
        for (int r = part.from; r < part.to; ++r) {
            rowOf(t, r, cells.data());
            for (int c = 0; c < keep; ++c)
                w.Add(unpadded(cells[static_cast<std::size_t>(c)], scratch), c);
            w.EndRecord();
        }
        part.bytes = w.Take();
        part.found = w.Found();
        part.plain = w.Plain();
    };
    // A few thousand rows a thread at a time, between which a stop is seen.
    const int threads = threadsToUse(), round = threads * kRowsPerPart;
    std::vector<Part> parts;
    for (int from = 0; from < rows; from += round) {
        if (stop && stop->load()) {
            Outcome stopped;
            stopped.stopped = true;
            return stopped;
        }
        const int to = std::min(rows, from + round);
        const std::size_t first = parts.size();
        for (const auto &[a, b] : runs(from, to, threads))
            parts.push_back({a, b, {}, {}, {}});
        atOnce(parts.size() - first, [&](std::size_t i) { writeRows(parts[first + i], guess); });
        if (progress)
            progress(to);
    }
    QList<bool> digitColumns = guess;
    for (const Part &p : parts)
        for (qsizetype c = 0; c < p.found.size(); ++c)
            if (p.found[c])
                digitColumns[c] = true;
    if (digitColumns != guess)
        for (Part &p : parts)
            for (qsizetype c = 0; c < p.plain.size(); ++c)
                if (p.plain[c] && digitColumns[c]) {
                    writeRows(p, digitColumns);
                    break;
                }

    Outcome outcome;
    QSaveFile file(path);
    const auto failed = [&] {
        outcome.error = file.errorString();
        file.cancelWriting();
        return outcome;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    Csv::Writer head(digitColumns);
    for (int c = 0; c < keep; ++c)
        head.Add(t.header[c], c);
    head.EndRecord();
    if (const QByteArray bytes = "\xEF\xBB\xBF" + head.Take(); file.write(bytes) != bytes.size())
        return failed();
    for (const Part &p : parts)
        if (file.write(p.bytes) != p.bytes.size())
            return failed();
    if (stop && stop->load()) {
        file.cancelWriting();
        outcome.stopped = true;
        return outcome;
    }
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

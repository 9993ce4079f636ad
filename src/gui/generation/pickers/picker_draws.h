#pragma once
// The stored draws a picker shows, handed to it by its window: pickers read no
// data file themselves. Every answer is empty when the draws cannot be read.

#include "core/draws/draw_rows.h"
#include "core/draws/kaijiang_record.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class QObject;

class PickerDraws
{
public:
    virtual ~PickerDraws() = default;

    // The newest n draws, newest first; n < 0: every draw.
    virtual QList<KaiJiangRecord> Recent(int n, DrawRows::Order order) = 0;
    // The draws from `since` on with their 五星号 signature, newest first.
    virtual QList<DrawRows::SignatureRow> Signatures(const QDate &since, DrawRows::Signature kind) = 0;
    // The draws from `since` on with their 五星号 shapes, newest first.
    virtual QList<DrawRows::ShapeRow> Shapes(const QDate &since) = 0;
    // Every row of 四星号.
    virtual QList<DrawRows::FourDigitRow> FourDigitRows() = 0;
    // Calls `changed` in `context`'s thread whenever the draws change (an import, a
    // download, a new draw, a clear), for as long as `context` lives, so that an open
    // picker never shows stale counts. A source whose draws never change calls nothing.
    virtual void Follow(QObject *context, std::function<void()> changed)
    {
        static_cast<void>(context);
        static_cast<void>(changed);
    }

    // n as a picker's count field holds it: a text that is not a whole number reads nothing.
    QList<KaiJiangRecord> Recent(const QString &countText, DrawRows::Order order)
    {
        bool ok = false;
        const int n = countText.toInt(&ok);
        return ok && n >= 0 ? Recent(n, order) : QList<KaiJiangRecord>();
    }
};

/*
 * Builds one JSON object as a single line of text. Each add() turns its value into JSON and hands
 * it to raw(), which stores a finished "key":value field and returns the object so calls chain;
 * text() joins the fields in braces. A key added twice appears twice.
 */
#pragma once
// Minimal JSON writer that keeps keys in the order they are written.

#include <QString>
#include <QStringList>

class JsonLine
{
public:
    JsonLine &add(const char *key, const QString &value) { return raw(key, quote(value)); }
    JsonLine &add(const char *key, int value) { return raw(key, QString::number(value)); }
    JsonLine &add(const char *key, const QStringList &values)
    {
        QStringList q;
        for (const QString &v : values)
            q << quote(v);
        return raw(key, u'[' + q.join(u',') + u']');
    }
    QString text() const { return u'{' + m_fields.join(u',') + u'}'; }

    static QString quote(const QString &s)
    {
        QString out = QStringLiteral("\"");
        for (QChar c : s) {
            switch (c.unicode()) {
            case u'"': out += QStringLiteral("\\\""); break;
            case u'\\': out += QStringLiteral("\\\\"); break;
            case u'\n': out += QStringLiteral("\\n"); break;
            case u'\r': out += QStringLiteral("\\r"); break;
            case u'\t': out += QStringLiteral("\\t"); break;
            default:
                if (c.unicode() < 0x20)
                    out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                else
                    out += c;
            }
        }
        return out + u'"';
    }

private:
    JsonLine &raw(const char *key, const QString &value)
    {
        // The value must already be JSON text; only the key is escaped here.
        m_fields << quote(QString::fromUtf8(key)) + u':' + value;
        return *this;
    }
    QStringList m_fields;
};

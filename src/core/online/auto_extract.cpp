/*
 * Cuts a text after the last start anchor and before the first end anchor that follows, each cut
 * shifted by its offset.
 */
#include "core/online/auto_extract.h"

namespace AutoTiChu {

Result Extract(const QString &text, const Settings &s)
{
    Result r;
    r.text = text;
    // Positions are 1-based as the settings' offsets count them.
    const qsizetype p = s.FirstSelText.isEmpty() ? 0 : text.lastIndexOf(s.FirstSelText) + 1;
    const qsizetype start = p + s.FirstSelText.size() + s.FirstStep;
    if (start < 1)
        return r;
    // With "A:" found at index 4 and no offset, p is 5 and start is 7, just past the anchor.
    const QString rest = start > text.size() ? QString() : text.mid(start - 1);
    r.text = rest;
    const qsizetype q = s.EndSelText.isEmpty() ? 1 : rest.indexOf(s.EndSelText) + 1;
    // A missing end anchor makes q 0, so without an offset n is -1 and the cut fails.
    const qsizetype n = q - 1 + s.EndStep;
    if (n < 0)
        return r;
    r.text = rest.left(n);
    r.ok = true;
    return r;
}

bool ReadStep(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

int ReadStepOrZero(const QString &text)
{
    int v = 0;
    return ReadStep(text, &v) ? v : 0;
}

}  // namespace AutoTiChu

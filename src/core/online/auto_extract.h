#pragma once
// Cutting the numbers out of a plan text between two anchors (pure, QtCore only).

#include <QString>

namespace AutoTiChu {

struct Settings
{
    QString FirstSelText;
    int FirstStep = 0;
    QString EndSelText;
    int EndStep = 0;

    bool Ready() const { return !FirstSelText.isEmpty() && !EndSelText.isEmpty(); }
};

struct Result
{
    bool ok = false;  // every step could be done
    QString text;     // the cut; when !ok, the text as far as the rule got
};

Result Extract(const QString &text, const Settings &s);

// An offset box's text: a whole number, else nullopt-like false.
bool ReadStep(const QString &text, int *value);
// "测试提取" reads a non-numeric offset as 0.
int ReadStepOrZero(const QString &text);

}  // namespace AutoTiChu

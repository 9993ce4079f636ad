#pragma once
// What chance alone would have hit: a set of the same size, picked at random
// from the window's numbers, holds the draw with p = 注数 ÷ the window's space
// (for group selection each group number weighs its straight forms). Over many
// periods the hits of random play follow the Poisson-binomial distribution of
// those p, computed here exactly. Pure: QtCore only.

#include "core/generation/kit/engine.h"

#include <QList>
#include <QString>

namespace Chance {

// The chance that a random set of the period's size holds the draw: its
// numbers in straight forms (a group number weighs 6 for 组六, 3 for 组三) over
// the straight numbers of the window's width.
double Of(const Generation::DrawForm &form, int straight);

// P(X = k) for k = 0 .. n, X the hits of independent periods with these chances.
QList<double> Distribution(const QList<double> &chances);

struct Baseline {
    int periods = 0;
    int hits = 0;
    double expected = 0;  // Σp: the hits random play expects
    double ratio = 0;     // hits ÷ expected; 0 when nothing is expected
    double upper = 1;     // P(X ≥ hits): chance alone hits at least this often
    double lower = 1;     // P(X ≤ hits): chance alone hits at most this often
};
Baseline Compare(const QList<double> &chances, int hits);

// Below this a tail is called clearly off chance.
inline constexpr double kClear = 0.01;

enum class Verdict { Better, Worse, Same };
Verdict Judge(const Baseline &b);
// One sentence for the span named by `subject` ("回测期", "训练期", "测试期").
QString Sentence(const QString &subject, const Baseline &b);
// A p-value as the sentences show it ("0.39", "0.0041", "< 0.0001").
QString PText(double p);
// Expected hits as shown: one decimal from 10 up, more below.
QString ExpectedText(double expected);

}  // namespace Chance

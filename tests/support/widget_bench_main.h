#pragma once
// main() of a benchmark that builds windows: offscreen unless told otherwise, and no
// web engine.

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CUISUN_NO_WEBENGINE", "1");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Windows a benchmark kept between its runs go while the application still
    // exists (a widget must not outlive it); their keepers hold them by QPointer.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows << w;
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
    return 0;
}

#pragma once
// The caption each generation window gives a slot's group ("杀定位",
// "杀同位直落码" …), for what names slots outside the window (the backtest
// window's condition evaluation). Pure: QtCore only.

#include <QString>

namespace Generation {

class Engine;

// The slot's caption in the engine's window; empty for no slot of it.
QString SlotCaption(const Engine &engine, int slot);
// The caption of a scheme key in the window ("sums" of "5": "杀和值"); empty
// for a key no window has.
QString KeyCaption(const QString &window, const QString &key);

}  // namespace Generation

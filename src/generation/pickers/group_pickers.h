#pragma once
// The pair, sum and difference pickers and the shape analysis window of the group-selection window.
#include <QWidget>
class DataStore;
struct TiaoJianZhuXuan;
namespace GroupPickers {
enum class Kind { RiMa, RiMaHe, RiMaCha };
// Opens the pair, sum or difference picker modally; on "确定" it writes its result (and always the
// remembered positions) into record. True when confirmed.
bool Open(Kind kind, DataStore *store, TiaoJianZhuXuan &record, QWidget *parent);
// Opens or raises the shape analysis window: not modal, above the other windows.
QWidget *OpenXingTai(DataStore *store, QWidget *owner);
}  // namespace GroupPickers

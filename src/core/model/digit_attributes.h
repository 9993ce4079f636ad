#pragma once
// Attributes of a lottery number (HaoMa): digit text of 1 to 5 characters, leading
// zeros kept, position 1 leftmost. The functions are pure and expect digit text;
// callers that take outside input check it with modXingTai::IsHaoMa first.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace modXingTai {

bool IsHaoMa(const QString &haoMa);  // 1..5 decimal digits

int GetHeZhi(const QString &haoMa);
int GetKuaDu(const QString &haoMa);
QString Get012Lu(const QString &haoMa);
QString GetDaXiao(const QString &haoMa);
QString GetJiOu(const QString &haoMa);
QString GetBianZhong(const QString &haoMa);

// Display forms with their alignment spaces ("组 60", "组  5", "组 6"); empty text
// for any other width than the function's own.
QString GetZuXuan3(const QString &haoMa);
QString GetZuXuan4(const QString &haoMa);
QString GetZuXuan5(const QString &haoMa);
// Two-digit form: "对子" for equal digits, else empty.
QString GetZuXuan2(const QString &haoMa);
// The form as stored in the lookup tables and written by the pickers: no spaces.
QString StoredZuXuan(const QString &displayForm);

QString SortHaoMa3(const QString &haoMa);

// Parenthesis form "(3,4,5)"; empty text below width 2.
QString GetRiMaHe(const QString &haoMa);
QString GetRiMaCha(const QString &haoMa);
// "(3,4,5)" -> "[3][4][5]"
QString ToBracketForm(const QString &parenthesisForm);

// Length of the longest run of the number's distinct digit values on the ring 0..9.
int HuanLianChang(const QString &haoMa);
// Bit v set when digit value v occurs.
std::uint16_t DigitMask(const QString &haoMa);

// Five-digit shapes of the 五星号 lookup table, in its column order.
enum class Shape5 { ShangShan, XiaShan, BuLian, ErLian, SanLian, SiLian, WuLian, ErSanLian, Count };
inline constexpr std::array<const char *, 8> kShape5Columns{
    "上山", "下山", "不连", "二连", "三连", "四连", "五连", "二三连"};
inline constexpr std::array<const char *, 8> kShape5Captions{
    "上山", "下山", "不连", "2连", "3连", "4连", "5连", "2+3连"};
// Bit i set when the number has shape Shape5(i); 0 for widths other than 5.
std::uint8_t Shapes5(const QString &haoMa);

// Three-digit families, in the order the three-star window lists them.
inline constexpr std::array<const char *, 12> kFamily3Names{
    "组三", "组六", "豹子", "上阶梯", "下阶梯", "凸型号", "凹型号",
    "左对子", "右对子", "边对子", "2连号", "3连号"};
// Bit i set when the number belongs to family i; 0 for widths other than 3.
std::uint16_t Families3(const QString &haoMa);

}  // namespace modXingTai

namespace Mod4Xing {

bool IsShangShan(const QString &haoMa);
bool IsXiaShan(const QString &haoMa);
bool IsTuXing(const QString &haoMa);
bool IsAoXing(const QString &haoMa);
bool IsNXing(const QString &haoMa);
bool IsFanNXing(const QString &haoMa);
bool IsBuLian(const QString &haoMa);
bool Is2Lian(const QString &haoMa);
bool Is3Lian(const QString &haoMa);
bool Is4Lian(const QString &haoMa);

// The ten tests in the 四星号 column order.
enum class Shape4 { ShangShan, XiaShan, TuXing, AoXing, NXing, FanNXing, BuLian, ErLian, SanLian, SiLian, Count };
inline constexpr std::array<const char *, 10> kShape4Columns{
    "上山", "下山", "凸型", "凹型", "N型", "反N型", "不连", "二连", "三连", "四连"};
inline constexpr std::array<const char *, 10> kShape4Captions{
    "上山", "下山", "凸型", "凹型", "N型", "反N型", "不连", "2连", "3连", "4连"};
// Bit i set when the number passes test Shape4(i); 0 for widths other than 4.
std::uint16_t Shapes4(const QString &haoMa);

}  // namespace Mod4Xing

namespace ModZX {

// "0", "1" or "2": pairs of consecutive values of a three-digit number.
QString GetLianHaoShu(const QString &haoMa);

}  // namespace ModZX

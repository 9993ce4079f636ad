#pragma once

#include <QDate>
#include <QString>

// One stored draw, one row of 开奖表.
struct KaiJiangRecord
{
    QDate riQi;           // 日期
    QString qiHao;        // 期号
    int qiShu = 0;        // 期数
    QString kaiJiangHao;  // 开奖号

    bool operator==(const KaiJiangRecord &) const = default;
};

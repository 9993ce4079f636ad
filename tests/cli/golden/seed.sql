-- 1200 Chongqing draws, 59 a day, newest 2026-12-13 period 059; numbers spread over the range.
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1199)
INSERT INTO 开奖表 (日期, 期号, 期数, 开奖号)
SELECT date('2026-12-13', '-' || (i / 59) || ' days'),
       strftime('%y%m%d', date('2026-12-13', '-' || (i / 59) || ' days')) || printf('%03d', 59 - i % 59),
       59 - i % 59,
       printf('%05d', (i * 7919 + 13 + (i / 7) * 31) % 100000)
FROM n;

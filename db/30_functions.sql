-- Functions and views for the program's queries. An inline IIF is three times faster than SKODS and
-- its likes: prefer it in sums over many lines.

SET TERM ^ ;

-- Rounds to cents as the program's RoundTo does. The built-in ROUND would make 23.59 % of 1350 into
-- 318.46, since the nearest double lies a hair below 318.465.
CREATE FUNCTION ROUND_MONEY (amount MONEY) RETURNS MONEY AS
BEGIN
  amount = COALESCE(amount, 0) * 100;
  RETURN (TRUNC(amount) + IIF(ABS(amount - TRUNC(amount)) >= 0.49999999, SIGN(amount), 0)) / 100;
END^

-- The amount of a line whose code, or flag, is the wanted one; else 0.
CREATE FUNCTION SKODS (amount MONEY, code VARCHAR(10), wanted VARCHAR(10)) RETURNS MONEY AS
BEGIN
  RETURN IIF(code = wanted, amount, 0);
END^

CREATE FUNCTION SPM (amount MONEY, mark VARCHAR(10), wanted VARCHAR(10)) RETURNS MONEY AS
BEGIN
  RETURN IIF(mark = wanted, amount, 0);
END^

CREATE FUNCTION SSTR3 (amount MONEY, code VARCHAR(10), wanted VARCHAR(10)) RETURNS MONEY AS
BEGIN
  RETURN IIF(code = wanted, amount, 0);
END^

CREATE FUNCTION SINT (amount MONEY, number INTEGER, wanted INTEGER) RETURNS MONEY AS
BEGIN
  RETURN IIF(number = wanted, amount, 0);
END^

-- The value after the first flag that is set ('T' or 1), else the last one.
CREATE FUNCTION MELDRX_IIF (flag1 VARCHAR(11), value1 DOUBLE PRECISION,
                            flag2 VARCHAR(11), value2 DOUBLE PRECISION,
                            flag3 VARCHAR(11), value3 DOUBLE PRECISION,
                            otherwise DOUBLE PRECISION) RETURNS DOUBLE PRECISION AS
BEGIN
  RETURN CASE WHEN flag1 IN ('T', '1') THEN value1
              WHEN flag2 IN ('T', '1') THEN value2
              WHEN flag3 IN ('T', '1') THEN value3
              ELSE otherwise END;
END^

-- 1 when a line kept in one month, with the offset MEN, is for the target month or for one of the
-- SPAN months after it.
CREATE FUNCTION PERIOD (men INTEGER, kept_month INTEGER, kept_year INTEGER,
                        target_month INTEGER, target_year INTEGER, span INTEGER) RETURNS INTEGER AS
BEGIN
  RETURN IIF(12 * (kept_year - target_year) + kept_month + men - target_month BETWEEN 0 AND span,
             1, 0);
END^

-- Splits December's pay ahead between two yearly notices. For a period of 12 months: 1 for every
-- line but December's that reach more than FOLLOWING_MONTHS ahead. For a period of 1: 1 for just
-- those.
CREATE FUNCTION MONTH_OFFSET (kept_month INTEGER, period_length INTEGER, men INTEGER,
                              following_months INTEGER) RETURNS INTEGER AS
BEGIN
  IF (kept_month = 12 AND men > following_months) THEN RETURN IIF(period_length = 1, 1, 0);
  RETURN IIF(period_length = 12, 1, 0);
END^

SET TERM ; ^

-- Each employee's accrued pay, contribution and income tax of the open month.
CREATE VIEW W_KADRI (ISN, VISS_PLUS, SOC_NOD, IEN_NOD) AS
SELECT k.ISN,
       COALESCE(SUM(IIF(s.PM = '+', l.SUMMA, 0)), 0),
       COALESCE(SUM(IIF(s.SIFRS = 'SN', l.SUMMA, 0)), 0),
       COALESCE(SUM(IIF(s.SIFRS = 'IN', l.SUMMA, 0)), 0)
FROM N_KADRI k
LEFT JOIN A_PPM l ON l.ISKADRI = k.ISN AND l.DATUMS = (SELECT p.MEN_S FROM N_PRM p)
LEFT JOIN N_SIFRS s ON s.ISN = l.ISSIFRS
GROUP BY k.ISN;

-- And the employer's contribution.
CREATE VIEW SOC_UZN (ISKADRI, SOC_UZN) AS
SELECT k.ISN, COALESCE(k.SOC_UZN, 0) FROM N_KADRI k;

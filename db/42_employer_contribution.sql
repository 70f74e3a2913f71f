-- The employer's social insurance contribution: the pay lines of code "US".

SET TERM ^ ;

-- The employer's rate in a month, percent, for an employee with these flags.
CREATE FUNCTION EMPLOYER_RATE (men_s DATE, invalids FLAG, pensionars YES_NO, pensionars_izd YES_NO)
RETURNS PERCENTAGE AS
BEGIN
  FOR SELECT I_SN_UZN, P_SN_UZN, PIZD_SN_UZN, SN_UZN FROM A_ARCPRM WHERE MEN_S = :men_s AS CURSOR r
  DO RETURN MELDRX_IIF(invalids, r.I_SN_UZN, pensionars, r.P_SN_UZN, pensionars_izd, r.PIZD_SN_UZN,
                       r.SN_UZN);
  EXCEPTION MONTH_HAS_NO_RATES;
END^

-- Insurance begins on the 15th birthday: the share of a month's calendar days from that day on.
CREATE FUNCTION INSURED_SHARE (born DATE, men_s DATE) RETURNS DOUBLE PRECISION AS
  DECLARE birthday DATE;
  DECLARE next_month DATE;
BEGIN
  birthday = DATEADD(MONTH, 15 * 12, born);
  next_month = DATEADD(MONTH, 1, men_s);
  IF (birthday IS NULL OR birthday <= men_s) THEN RETURN 1;
  RETURN MAXVALUE(DATEDIFF(DAY, birthday, next_month), 0) / DATEDIFF(DAY, men_s, next_month);
END^

CREATE FUNCTION EMPLOYER_PAY_CODE RETURNS INTEGER AS
BEGIN
  RETURN (SELECT ISN FROM N_SIFRS WHERE SIFRS = 'US');
END^

-- Books the contribution on an employee's current lines anew, a line for each month and unit.
CREATE PROCEDURE SET_SOC_UZN_FOR_ONE (g_iskadri INTEGER) AS
  DECLARE men_s DATE;
  DECLARE nr INTEGER;
  DECLARE us INTEGER;
  DECLARE rate PERCENTAGE;
  DECLARE by_hours BOOLEAN;
  DECLARE amount MONEY;
BEGIN
  SELECT MEN_S, APR_NR FROM N_PRM INTO men_s, nr;
  us = EMPLOYER_PAY_CODE();
  DELETE FROM A_PPM
  WHERE ISKADRI = :g_iskadri AND DATUMS = :men_s AND APR_NR = :nr AND ISSIFRS + 0 = :us;

  FOR SELECT ISSTRV, DZG, TL, SUMMA_15GAD, INVALIDS, PENSIONARS, PENSIONARS_IZD FROM N_KADRI
      WHERE ISN = :g_iskadri AND NO_SALARY IS DISTINCT FROM 1 AND NAV_SN IS DISTINCT FROM 1
        AND AGREEMENT_TYPE IS DISTINCT FROM 2
      AS CURSOR k DO
  BEGIN
    rate = EMPLOYER_RATE(men_s, k.INVALIDS, k.PENSIONARS, k.PENSIONARS_IZD);
    -- For hourly pay the calculation knows what was earned from the 15th birthday on.
    by_hours = (k.TL = 'T' AND DATEDIFF(MONTH, k.DZG, men_s) = 15 * 12) IS TRUE;

    FOR SELECT MEN, ISSTRV, SUM(SUMMA) AS PAY
        FROM (SELECT COALESCE(l.MEN, 0) AS MEN, l.SUMMA,
                     IIF(:by_hours AND COALESCE(l.MEN, 0) = 0, :k.ISSTRV, l.ISSTRV) AS ISSTRV
              FROM A_PPM l
              WHERE l.ISKADRI = :g_iskadri AND l.DATUMS = :men_s AND l.APR_NR = :nr
                AND EXISTS (SELECT 1 FROM N_SIFRS s WHERE s.ISN = l.ISSIFRS AND s.SOC_UZN = 'T'))
        GROUP BY MEN, ISSTRV
        AS CURSOR base DO
    BEGIN
      amount = IIF(by_hours AND base.MEN = 0, k.SUMMA_15GAD,
                   base.PAY * INSURED_SHARE(k.DZG, DATEADD(MONTH, base.MEN, men_s)));
      amount = ROUND_MONEY(amount * rate / 100);
      IF (amount <> 0) THEN
        EXECUTE PROCEDURE ADD_AMOUNT(g_iskadri, us, base.MEN, amount, base.ISSTRV, 0);
    END
  END
  EXECUTE PROCEDURE SET_VUDU(g_iskadri);
END^

CREATE PROCEDURE SET_SOC_UZN AS
BEGIN
  FOR SELECT ISN FROM N_KADRI WHERE HAS_CURRENT_LINES(ISN) AS CURSOR k DO
    EXECUTE PROCEDURE SET_SOC_UZN_FOR_ONE(k.ISN);
END^

-- Gives an employee's closed month its contribution lines, unless it has some, and their total. The
-- flags and rates are those of that month, and each calculation gets lines of its own.
CREATE PROCEDURE FILL_ARCHIVED_CONTRIBUTION (isarc INTEGER) AS
  DECLARE us INTEGER;
  DECLARE amount MONEY;
BEGIN
  us = EMPLOYER_PAY_CODE();
  IF (us IS NULL) THEN EXCEPTION UNKNOWN_PAY_CODE;

  IF (NOT EXISTS (SELECT 1 FROM A_ARCPPM WHERE ISARC = :isarc AND ISSIFRS + 0 = :us)) THEN
    FOR SELECT m.MEN_S, k.DZG, a.ISSUPERVISOR,
               EMPLOYER_RATE(m.MEN_S, a.INVALIDS, a.PENSIONARS, a.PENSIONARS_IZD) AS RATE
        FROM A_ARC a
        JOIN A_ARCPRM m ON m.ISN = a.ISARCPRM
        JOIN N_KADRI k ON k.ISN = a.ISKADRI
        WHERE a.ISN = :isarc AND a.NAV_SN IS DISTINCT FROM 1 AND a.AGREEMENT_TYPE IS DISTINCT FROM 2
        AS CURSOR arc DO
      FOR SELECT l.APR_NR, COALESCE(l.MEN, 0) AS MEN, l.ISSTRV, SUM(l.SUMMA) AS PAY FROM A_ARCPPM l
          WHERE l.ISARC = :isarc
            AND EXISTS (SELECT 1 FROM N_SIFRS s WHERE s.ISN = l.ISSIFRS AND s.SOC_UZN = 'T')
          GROUP BY 1, 2, 3
          AS CURSOR base DO
      BEGIN
        amount = base.PAY * INSURED_SHARE(arc.DZG, DATEADD(MONTH, base.MEN, arc.MEN_S));
        amount = ROUND_MONEY(amount * arc.RATE / 100);
        IF (amount <> 0) THEN
          INSERT INTO A_ARCPPM (ISARC, ISSIFRS, APR_NR, MEN, SUMMA, DD, ST, SUM_FOR_VUDU, ISSTRV,
                                ISSUPERVISOR, SUBCODE, ISGABDAR, SKAITS, DAT_I)
          SELECT :isarc, s.ISN, :base.APR_NR, :base.MEN, :amount, 0, 0, 'F', :base.ISSTRV,
                 COALESCE(:arc.ISSUPERVISOR, 0), NULLIF(s.SUBCODE, 0), 0, 0, CAST('TODAY' AS DATE)
          FROM N_SIFRS s WHERE s.ISN = :us;
      END

  SELECT SUM(SUMMA) FROM A_ARCPPM WHERE ISARC = :isarc AND ISSIFRS + 0 = :us INTO amount;
  UPDATE A_ARC SET SOC_UZN = ROUND_MONEY(:amount) WHERE ISN = :isarc;
END^

-- Calculates a closed month's contributions anew. A salary that is not paid out has no lines to
-- calculate from, so its contribution stays.
CREATE PROCEDURE SET_ARC_SOC_UZN (men_s DATE) AS
BEGIN
  FOR SELECT a.ISN FROM A_ARCPRM m
      JOIN A_ARC a ON a.ISARCPRM = m.ISN
      JOIN N_KADRI k ON k.ISN = a.ISKADRI
      WHERE m.MEN_S = :men_s AND k.NO_SALARY IS DISTINCT FROM 1
      AS CURSOR arc DO
  BEGIN
    DELETE FROM A_ARCPPM WHERE ISARC = :arc.ISN AND ISSIFRS + 0 = EMPLOYER_PAY_CODE();
    EXECUTE PROCEDURE FILL_ARCHIVED_CONTRIBUTION(arc.ISN);
  END
END^

-- Fills in the contribution wherever a closed month lacks it, as an imported one does.
CREATE PROCEDURE SET_ALL_SOC_UZN AS
BEGIN
  FOR SELECT a.ISN FROM A_ARC a JOIN N_KADRI k ON k.ISN = a.ISKADRI
      WHERE a.SOC_UZN IS NULL AND k.NO_SALARY IS DISTINCT FROM 1
      AS CURSOR arc
  DO EXECUTE PROCEDURE FILL_ARCHIVED_CONTRIBUTION(arc.ISN);
END^

SET TERM ; ^

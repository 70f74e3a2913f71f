-- Adding, totalling and cancelling an employee's pay lines.

SET TERM ^ ;

-- Adds a line to the current calculation, whatever APR_NR is given.
CREATE PROCEDURE ADD_PPM (iskadri INTEGER, apr_nr INTEGER, isstrv INTEGER, isizm INTEGER,
                          issifrs INTEGER, men INTEGER, summa MONEY, dd QUANTITY, st QUANTITY,
                          isgabdar INTEGER, skaits QUANTITY, subcode INTEGER, sum_for_vudu YES_NO,
                          issupervisor INTEGER, datums DATE) AS
BEGIN
  SELECT IIF(:subcode > 0, :subcode, NULLIF(s.SUBCODE, 0)) FROM N_SIFRS s WHERE s.ISN = :issifrs
  INTO subcode;
  IF (ROW_COUNT = 0) THEN EXCEPTION UNKNOWN_PAY_CODE;

  INSERT INTO A_PPM (ISKADRI, ISSIFRS, DATUMS, APR_NR, MEN, SUMMA, DD, ST, SUM_FOR_VUDU,
                     ISSTRV, ISSUPERVISOR, ISIZM, SUBCODE, ISGABDAR, SKAITS, DAT_I)
  SELECT :iskadri, :issifrs, COALESCE(:datums, p.MEN_S), p.APR_NR, COALESCE(:men, 0), :summa, :dd,
         :st, :sum_for_vudu, :isstrv, :issupervisor, :isizm, :subcode, :isgabdar, :skaits,
         CAST('TODAY' AS DATE)
  FROM N_PRM p;
END^

-- A current line that is only an amount: no days, hours or pieces.
CREATE PROCEDURE ADD_AMOUNT (iskadri INTEGER, issifrs INTEGER, men INTEGER, summa MONEY,
                             isstrv INTEGER, isizm INTEGER) AS
BEGIN
  EXECUTE PROCEDURE ADD_PPM(iskadri, 0, isstrv, isizm, issifrs, men, summa, 0, 0, 0, 0, 0, 'F',
                            (SELECT COALESCE(ISSUPERVISOR, 0) FROM N_KADRI WHERE ISN = :iskadri),
                            NULL);
END^

CREATE PROCEDURE DELETE_CURRENT_LINES (iskadri INTEGER) AS
BEGIN
  FOR SELECT MEN_S, APR_NR FROM N_PRM AS CURSOR p DO
    DELETE FROM A_PPM WHERE ISKADRI = :iskadri AND DATUMS = :p.MEN_S AND APR_NR = :p.APR_NR;
END^

-- Brings the amount to pay out, the employer's contribution and the status of an employee into line
-- with all his pay lines of the open month.
CREATE PROCEDURE SET_VUDU (iskadri INTEGER) AS
  DECLARE men_s DATE;
  DECLARE to_pay MONEY;
  DECLARE contribution MONEY;
  DECLARE closed BOOLEAN;
BEGIN
  SELECT MEN_S FROM N_PRM INTO men_s;
  SELECT SUM(s.PLUS * l.SUMMA), SUM(IIF(s.SIFRS = 'US', l.SUMMA, 0))
  FROM A_PPM l LEFT JOIN N_SIFRS s ON s.ISN = l.ISSIFRS
  WHERE l.ISKADRI = :iskadri AND l.DATUMS = :men_s
  INTO to_pay, contribution;
  closed = SALARY_IS_CLOSED(iskadri, men_s);

  -- A salary that is not paid out has no lines: the calculation itself sets the contribution.
  UPDATE N_KADRI SET
    SUMMA_IZM = ROUND_MONEY(:to_pay),
    SOC_UZN = IIF(NO_SALARY = 1, SOC_UZN, ROUND_MONEY(:contribution)),
    APR_STATUS = CASE WHEN APR_STATUS = -1 THEN -1
                      WHEN :closed THEN 11
                      WHEN APR_STATUS = 11 THEN 0
                      ELSE APR_STATUS END
  WHERE ISN = :iskadri
  RETURNING SUMMA_IZM, SOC_UZN INTO to_pay, contribution;

  UPDATE A_PPM_KARTE SET SUMMA_IZM = :to_pay, SOC_UZN = :contribution
  WHERE ISKADRI = :iskadri AND DATUMS = :men_s;
END^

CREATE PROCEDURE SET_ALL_VUDU AS
BEGIN
  FOR SELECT ISN FROM N_KADRI AS CURSOR k DO EXECUTE PROCEDURE SET_VUDU(k.ISN);
END^

-- An employee's advance: the month's fixed "AV" and "AV2" deductions that are not booked yet, with
-- no tax. His status stays as it is, so that the advance can be calculated again.
CREATE PROCEDURE APR_AVANSS (iskadri INTEGER) AS
  DECLARE men_s DATE;
  DECLARE isstrv INTEGER;
BEGIN
  EXECUTE PROCEDURE DELETE_CURRENT_LINES(iskadri);
  SELECT MEN_S FROM N_PRM INTO men_s;
  SELECT ISSTRV FROM N_KADRI WHERE ISN = :iskadri INTO isstrv;
  FOR SELECT e.ISN, e.KODS, e.KODS1, e.SUMMA FROM A_IZM e
      WHERE e.ISKADRI = :iskadri AND e.ISIM = 11 AND e.DATUMS = :men_s
        AND e.YESNO IS DISTINCT FROM 'T' AND e.IGNORE IS DISTINCT FROM 1
        AND COALESCE(e.WEB_STATUS, 3) = 3
        AND EXISTS (SELECT 1 FROM N_SIFRS s WHERE s.ISN = e.KODS AND s.SIFRS IN ('AV', 'AV2'))
      ORDER BY e.ISN + 0 -- sorted, not walked along the key of all events ever entered
      AS CURSOR advance
  DO EXECUTE PROCEDURE ADD_AMOUNT(iskadri, advance.KODS, advance.KODS1, advance.SUMMA, isstrv,
                                  advance.ISN);
END^

-- Cancels an employee's part of the current calculation: he is back where the last closing left
-- him. VISUS has no effect.
CREATE PROCEDURE ATC_VUDU (iskadri INTEGER, visus INTEGER = 0) AS
  DECLARE men_s DATE;
BEGIN
  EXECUTE PROCEDURE DELETE_CURRENT_LINES(iskadri);
  SELECT MEN_S FROM N_PRM INTO men_s;
  IF (NOT SALARY_IS_CLOSED(iskadri, men_s)) THEN
  BEGIN
    EXECUTE PROCEDURE RESTORE_CARD(iskadri, men_s);
    EXECUTE PROCEDURE LOAD_FIGURES(iskadri, men_s);
    UPDATE N_KADRI SET APR_STATUS = 0 WHERE ISN = :iskadri AND APR_STATUS = 1;
  END
  EXECUTE PROCEDURE SET_VUDU(iskadri);
END^

CREATE PROCEDURE ATC_ALL_VUDU AS
BEGIN
  FOR SELECT ISN FROM N_KADRI WHERE APR_STATUS = 1 OR HAS_CURRENT_LINES(ISN) AS CURSOR k DO
    EXECUTE PROCEDURE ATC_VUDU(k.ISN);
END^

SET TERM ; ^

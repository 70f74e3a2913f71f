-- Closing a calculation, and closing the month.

SET TERM ^ ;

-- Closes the current calculation and opens the next. Its lines stay in A_PPM, out of the reach of
-- cancelling, and the reliefs it used stay on the employees for the salary run.
CREATE PROCEDURE NOSL_APR AS
  DECLARE men_s DATE;
  DECLARE nr INTEGER;
  DECLARE kind SMALLINT;
BEGIN
  SELECT MEN_S, APR_NR, APR_VEIDS FROM N_PRM INTO men_s, nr, kind;

  -- What an advance or an interim payment has booked, the salary run must not book again.
  IF (kind IN (2, 3)) THEN
    FOR SELECT DISTINCT ISIZM FROM A_PPM WHERE DATUMS = :men_s AND APR_NR = :nr AS CURSOR booked DO
      UPDATE A_IZM SET IGNORE = 1 WHERE ISN = :booked.ISIZM;

  EXECUTE PROCEDURE SAVE_CARDS(men_s);
  UPDATE A_APR SET STATUS = 11, DAT_I = CAST('TODAY' AS DATE) WHERE APR_NR = :nr;
  UPDATE N_PRM
  SET APR_NR = FREE_CALCULATION_NUMBER(), APR_NOS = 'Zoze', APR_VEIDS = 1, APR_STATUS = 0;
  UPDATE N_KADRI SET APR_STATUS = 0 WHERE APR_STATUS = 1;
  EXECUTE PROCEDURE SET_ALL_VUDU;
END^

CREATE PROCEDURE NOSL_AVANSS AS
BEGIN
  EXECUTE PROCEDURE NOSL_APR;
END^

CREATE PROCEDURE NOSL_STRPIZM AS
BEGIN
  EXECUTE PROCEDURE NOSL_APR;
END^

-- Copies an employee's month to the archive: his row, his time sheet and his pay lines.
CREATE PROCEDURE ARCHIVE_EMPLOYEE (iskadri INTEGER, men_s DATE, isarcprm INTEGER) AS
  DECLARE isarc INTEGER;
BEGIN
  EXECUTE PROCEDURE COPY_EMPLOYEE_TO_ARCHIVE(iskadri, isarcprm) RETURNING_VALUES isarc;

  UPDATE A_ARC SET
    -- Someone who was not calculated keeps his vacation balance.
    VAC_DAYS_END = IIF(EXISTS (SELECT 1 FROM A_PPM_KARTE c
                               WHERE c.ISKADRI = :iskadri AND c.DATUMS = :men_s),
                       VAC_DAYS_END, VAC_DAYS_START),
    PAPILD_ST = (SELECT COALESCE(SUM(e.SUMMA1), 0) FROM A_IZM e
                 WHERE e.ISKADRI = :iskadri AND e.ISIM = 1 AND e.DATUMS = :men_s
                   AND e.KODS2 = 3 AND e.YESNO = 'T')
  WHERE ISN = :isarc;

  FOR SELECT e.* FROM A_IZM e
      WHERE e.ISKADRI = :iskadri AND e.ISIM = 23 AND e.DAT_S = :men_s
      ORDER BY e.ISN + 0 ROWS 1
      AS CURSOR sheet
  DO UPDATE A_ARC SET
       TABELE = :sheet.TXT1, MINUTES = :sheet.MINUTES,
       DARBA_LAIKS_ST_NO = :sheet.DARBA_LAIKS_ST_NO, DARBA_LAIKS_MIN_NO = :sheet.DARBA_LAIKS_MIN_NO,
       DARBA_LAIKS_ST_LIDZ = :sheet.DARBA_LAIKS_ST_LIDZ,
       DARBA_LAIKS_MIN_LIDZ = :sheet.DARBA_LAIKS_MIN_LIDZ,
       ATPUTAS_LAIKS_ST = :sheet.ATPUTAS_LAIKS_ST, ATPUTAS_LAIKS_MIN = :sheet.ATPUTAS_LAIKS_MIN
     WHERE ISN = :isarc;

  INSERT INTO A_ARCPPM (ISARC, ISSIFRS, APR_NR, MEN, SUMMA, DD, ST, SUM_FOR_VUDU,
                        ISSTRV, ISSUPERVISOR, SUBCODE, ISGABDAR, SKAITS, DAT_I)
  SELECT :isarc, ISSIFRS, APR_NR, MEN, SUMMA, DD, ST, SUM_FOR_VUDU,
         ISSTRV, ISSUPERVISOR, SUBCODE, ISGABDAR, SKAITS, DAT_I
  FROM A_PPM WHERE ISKADRI = :iskadri AND DATUMS = :men_s
  ORDER BY ISN + 0;
END^

-- Moves the open month to the archive and opens the next one. The program then gives the new month
-- its rates, carries running events over and marks who is not employed in it.
CREATE PROCEDURE NOSL_VUDU AS
  DECLARE men_s DATE;
  DECLARE next_month DATE;
  DECLARE isarcprm INTEGER;
BEGIN
  SELECT MEN_S, DATEADD(MONTH, 1, MEN_S) FROM N_PRM INTO men_s, next_month;
  SELECT ISN FROM A_ARCPRM WHERE MEN_S = :men_s INTO isarcprm;
  IF (isarcprm IS NULL) THEN EXCEPTION MONTH_HAS_NO_RATES;
  IF (EXISTS (SELECT 1 FROM A_ARC WHERE ISARCPRM = :isarcprm)) THEN EXCEPTION MONTH_ALREADY_CLOSED;
  EXECUTE PROCEDURE NOSL_APR;

  FOR SELECT k.ISN FROM N_KADRI k
      WHERE k.APR_STATUS >= 0
         OR EXISTS (SELECT 1 FROM A_PPM l WHERE l.ISKADRI = k.ISN AND l.DATUMS = :men_s)
      AS CURSOR employee
  DO EXECUTE PROCEDURE ARCHIVE_EMPLOYEE(employee.ISN, men_s, isarcprm);

  INSERT INTO A_ARCAPR (ISARCPRM, APR_NR, NOS, DAT_I, VEIDS, STATUS)
  SELECT :isarcprm, a.APR_NR, a.NOS, a.DAT_I, a.VEIDS, a.STATUS FROM A_APR a
  WHERE a.MEN_S = :men_s
    AND EXISTS (SELECT 1 FROM A_PPM l WHERE l.DATUMS = :men_s AND l.APR_NR = a.APR_NR);

  -- Reports add the open and the closed months together, so nothing may stay in both.
  DELETE FROM A_PPM WHERE DATUMS = :men_s;
  DELETE FROM A_PPM_KARTE WHERE DATUMS = :men_s;
  DELETE FROM A_APR_KADRI WHERE DATUMS = :men_s;
  DELETE FROM A_APR WHERE MEN_S = :men_s;

  -- With the cards gone this zeroes the figures, also of those who have left.
  FOR SELECT ISN FROM N_KADRI AS CURSOR everybody DO
    EXECUTE PROCEDURE LOAD_FIGURES(everybody.ISN, men_s);
  UPDATE N_KADRI SET APR_STATUS = 0 WHERE APR_STATUS = 11;

  UPDATE N_PRM SET MEN_S = :next_month, MEN_B = DATEADD(MONTH, 1, :next_month) - 1;

  UPDATE N_KADRI SET
    VUDU = NEW_VUDU,
    ZIME3 = COALESCE(NEW_ZIME3, 0),
    TL = IIF(NEW_VUDU_TL IN ('T', 'F'), NEW_VUDU_TL, TL),
    NEW_VUDU = NULL, NEW_ZIME3 = NULL, NEW_VUDU_TL = NULL, NEW_VUDU_DAT = NULL
  WHERE NEW_VUDU > 0 AND NEW_VUDU_DAT <= :next_month;

  IF ((SELECT CLEAR_APGR FROM N_PRM) = 1) THEN UPDATE N_STRV SET APGROZIJUMS = 0;
END^

SET TERM ; ^

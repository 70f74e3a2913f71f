-- Procedures that copy dozens of same-named columns from one table to another. Their column lists
-- are read from the tables, so that a new figure cannot be forgotten in one of them.

SET TERM ^ ;

-- PATTERN for each column that both tables have and that LEFT_OUT does not name, with # standing
-- for the column; joined by commas.
CREATE FUNCTION SHARED_COLUMNS (one VARCHAR(31), other VARCHAR(31), left_out VARCHAR(100),
                                pattern VARCHAR(50)) RETURNS VARCHAR(4000) AS
BEGIN
  RETURN (SELECT LIST(REPLACE(:pattern, '#', TRIM(a.RDB$FIELD_NAME)), ', ')
          FROM RDB$RELATION_FIELDS a
          JOIN RDB$RELATION_FIELDS b ON b.RDB$FIELD_NAME = a.RDB$FIELD_NAME
          WHERE a.RDB$RELATION_NAME = :one AND b.RDB$RELATION_NAME = :other
            AND ' ' || :left_out || ' ' NOT CONTAINING ' ' || TRIM(a.RDB$FIELD_NAME) || ' ');
END^
COMMIT^

EXECUTE BLOCK AS
  DECLARE card VARCHAR(4000);
BEGIN
  card = SHARED_COLUMNS('A_PPM_KARTE', 'A_APR_KADRI', 'ISN', '#');

  -- Keeps the month's cards as they stand.
  EXECUTE STATEMENT REPLACE('
    CREATE PROCEDURE SAVE_CARDS (men_s DATE) AS
    BEGIN
      DELETE FROM A_APR_KADRI WHERE DATUMS = :men_s;
      INSERT INTO A_APR_KADRI (<CARD>) SELECT <CARD> FROM A_PPM_KARTE WHERE DATUMS = :men_s;
    END', '<CARD>', card);

  -- Puts an employee's kept card back; with none kept he is left without a card.
  EXECUTE STATEMENT REPLACE('
    CREATE PROCEDURE RESTORE_CARD (iskadri INTEGER, men_s DATE) AS
    BEGIN
      DELETE FROM A_PPM_KARTE WHERE ISKADRI = :iskadri AND DATUMS = :men_s;
      INSERT INTO A_PPM_KARTE (<CARD>)
      SELECT <CARD> FROM A_APR_KADRI WHERE ISKADRI = :iskadri AND DATUMS = :men_s;
    END', '<CARD>', card);

  -- Sets an employee's figures to those of his card, or to 0 without one. The opening vacation
  -- balance comes from the month before, so it is no figure of this one.
  EXECUTE STATEMENT REPLACE('
    CREATE PROCEDURE LOAD_FIGURES (iskadri INTEGER, men_s DATE) AS
    BEGIN
      FOR SELECT c.* FROM RDB$DATABASE
          LEFT JOIN A_PPM_KARTE c ON c.ISKADRI = :iskadri AND c.DATUMS = :men_s
          AS CURSOR card
      DO UPDATE N_KADRI SET <FIGURES> WHERE ISN = :iskadri;
    END', '<FIGURES>',
    SHARED_COLUMNS('A_PPM_KARTE', 'N_KADRI', 'ISN VAC_DAYS_START', '# = COALESCE(:card.#, 0)'));

  -- The other way round: makes his card of the month from his figures.
  EXECUTE STATEMENT REPLACE('
    CREATE PROCEDURE STORE_CARD (iskadri INTEGER, men_s DATE) AS
    BEGIN
      DELETE FROM A_PPM_KARTE WHERE ISKADRI = :iskadri AND DATUMS = :men_s;
      INSERT INTO A_PPM_KARTE (ISKADRI, DATUMS, <FIGURES>)
      SELECT ISN, :men_s, <FIGURES> FROM N_KADRI WHERE ISN = :iskadri;
    END', '<FIGURES>', SHARED_COLUMNS('A_PPM_KARTE', 'N_KADRI', 'ISN', '#'));

  -- Copies an employee's row into a closed month.
  EXECUTE STATEMENT REPLACE('
    CREATE PROCEDURE COPY_EMPLOYEE_TO_ARCHIVE (iskadri INTEGER, isarcprm INTEGER)
    RETURNS (isarc INTEGER) AS
    BEGIN
      INSERT INTO A_ARC (ISKADRI, ISARCPRM, <SHARED>)
      SELECT ISN, :isarcprm, <SHARED> FROM N_KADRI WHERE ISN = :iskadri
      RETURNING ISN INTO isarc;
    END', '<SHARED>', SHARED_COLUMNS('A_ARC', 'N_KADRI', 'ISN', '#'));
END^
COMMIT^

DROP FUNCTION SHARED_COLUMNS^

SET TERM ; ^

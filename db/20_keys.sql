-- Every table gets a generator <TABLE>_GEN and a trigger <TABLE>_KEY. A row inserted with no key,
-- or with 0, takes the generator's next value. A row that brings its key, as an imported one does,
-- keeps it and lifts the generator, so that the key is never given out again.

SET TERM ^ ;

CREATE PROCEDURE OWN_TABLES RETURNS (TABLE_NAME VARCHAR(31)) AS
BEGIN
  FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
      WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL
      INTO TABLE_NAME
  DO SUSPEND;
END^
COMMIT^

EXECUTE BLOCK AS
BEGIN
  FOR SELECT TABLE_NAME FROM OWN_TABLES AS CURSOR t DO
  BEGIN
    EXECUTE STATEMENT 'CREATE GENERATOR ' || t.TABLE_NAME || '_GEN';
    EXECUTE STATEMENT REPLACE('
      CREATE TRIGGER <T>_KEY FOR <T> BEFORE INSERT AS
        DECLARE lifted INTEGER;
      BEGIN
        IF (COALESCE(NEW.ISN, 0) = 0) THEN
          NEW.ISN = GEN_ID(<T>_GEN, 1);
        ELSE
          lifted = GEN_ID(<T>_GEN, MAXVALUE(NEW.ISN - GEN_ID(<T>_GEN, 0), 0));
      END', '<T>', t.TABLE_NAME);
  END
END^
COMMIT^

-- Raises each generator to its table's highest key.
CREATE PROCEDURE CHECK_ISN AS
  DECLARE lifted INTEGER;
BEGIN
  FOR SELECT TABLE_NAME FROM OWN_TABLES AS CURSOR t DO
    EXECUTE STATEMENT REPLACE('
      SELECT GEN_ID(<T>_GEN, MAXVALUE(COALESCE(MAX(ISN), 0) - GEN_ID(<T>_GEN, 0), 0)) FROM <T>',
      '<T>', t.TABLE_NAME) INTO lifted;
END^

SET TERM ; ^

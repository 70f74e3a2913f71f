-- The reports that users write themselves, in SQL or from the report catalogue, run as the user
-- MELDRUX_REPORTS. It may read every table and view but the program's users, call the functions
-- that only compute, and move no generator, so a report can change nothing, whatever it says.
-- The program runs this at every start, so tables added later are granted too.

SET TERM ^ ;

CREATE PROCEDURE GRANT_REPORTS_USER AS
  DECLARE name VARCHAR(31);
BEGIN
  FOR SELECT TRIM(r.RDB$RELATION_NAME) FROM RDB$RELATIONS r
      WHERE r.RDB$SYSTEM_FLAG = 0 AND r.RDB$RELATION_NAME <> 'N_USERS'
        AND NOT EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES p
                        WHERE p.RDB$USER = 'MELDRUX_REPORTS' AND p.RDB$PRIVILEGE = 'S'
                          AND p.RDB$RELATION_NAME = r.RDB$RELATION_NAME)
      INTO name
  DO EXECUTE STATEMENT 'GRANT SELECT ON ' || name || ' TO USER MELDRUX_REPORTS';

  FOR SELECT TRIM(f.RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS f
      WHERE f.RDB$SYSTEM_FLAG = 0
        AND TRIM(f.RDB$FUNCTION_NAME) IN ('ROUND_MONEY', 'SKODS', 'SPM', 'SSTR3', 'SINT',
            'MELDRX_IIF', 'PERIOD', 'MONTH_OFFSET', 'SALARY_IS_CLOSED', 'HAS_CURRENT_LINES',
            'EMPLOYER_RATE', 'INSURED_SHARE', 'EMPLOYER_PAY_CODE')
        AND NOT EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES p
                        WHERE p.RDB$USER = 'MELDRUX_REPORTS' AND p.RDB$PRIVILEGE = 'X'
                          AND p.RDB$RELATION_NAME = f.RDB$FUNCTION_NAME)
      INTO name
  DO EXECUTE STATEMENT 'GRANT EXECUTE ON FUNCTION ' || name || ' TO USER MELDRUX_REPORTS';
END^
COMMIT^

EXECUTE PROCEDURE GRANT_REPORTS_USER^
COMMIT^

SET TERM ; ^

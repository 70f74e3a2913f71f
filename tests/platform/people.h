#pragma once

#include "support/test.h"

namespace meldrux {

// Two small tables with every kind of column, and two rows in each.
class People : public DatabaseTest {
 protected:
  People()
      : DatabaseTest(R"(
      CREATE TABLE UNIT (ISN INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20) UNIQUE);
      CREATE TABLE PERSON (
        ISN INTEGER NOT NULL PRIMARY KEY, ISUNIT INTEGER REFERENCES UNIT,
        NAME VARCHAR(10) NOT NULL, CODE CHAR(5), DAYS VARCHAR(31), PAY DOUBLE PRECISION,
        KIDS SMALLINT DEFAULT 0, HOURLY CHAR(1) DEFAULT 'F', BORN DATE,
        PHOTO BLOB SUB_TYPE 0, NOTES BLOB SUB_TYPE TEXT);
      CREATE GENERATOR PERSON_GEN;
      CREATE EXCEPTION TOO_RICH 'Alga ir pārāk liela; tā nevar būt.';
      SET TERM ^ ;
      CREATE TRIGGER PERSON_CHECK FOR PERSON BEFORE INSERT OR UPDATE AS BEGIN
        IF (NEW.ISN IS NULL) THEN NEW.ISN = GEN_ID(PERSON_GEN, 1);
        IF (NEW.PAY > 1e6) THEN EXCEPTION TOO_RICH;
      END^
      SET TERM ; ^
      COMMIT;
      INSERT INTO UNIT VALUES (1, 'Cehs');
      INSERT INTO UNIT VALUES (2, 'Veikals');
      INSERT INTO PERSON (ISUNIT, NAME, PAY) VALUES (1, 'Zane', 900);
      INSERT INTO PERSON (ISUNIT, NAME, PAY) VALUES (2, 'Česlavs', 1100.5);)") {
    other.Connect(Db().Address());
    people.Open();
  }

  // As another user sees them, so only what is committed.
  QStringList CommittedNames() {
    QStringList names;
    for (const Row& row : other.Select("SELECT NAME FROM PERSON ORDER BY ISN")) {
      names << row.Text("NAME");
    }
    return names;
  }

  Database other;
  DataSet people{{.sql = "SELECT PERSON.*, UNIT.NAME AS UNIT_NAME FROM PERSON "
                         "LEFT JOIN UNIT ON UNIT.ISN = PERSON.ISUNIT ORDER BY PERSON.ISN",
                  .table = "PERSON"}};
};

}  // namespace meldrux

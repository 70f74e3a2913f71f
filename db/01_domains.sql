-- The payroll database, in SQL dialect 1. The files of this folder run in name order on an empty
-- database; docs/database.md explains how the tables work together.
--
-- The key of every table is ISN, and IS<name> refers to a row of another table. N_ tables are
-- registers, A_ tables hold the open month, A_ARC tables the closed ones, O_ tables logs and
-- grants.

CREATE DOMAIN ROW_KEY INTEGER NOT NULL;
CREATE DOMAIN MONEY DOUBLE PRECISION;
CREATE DOMAIN PERCENTAGE DOUBLE PRECISION;
CREATE DOMAIN QUANTITY DOUBLE PRECISION; -- days, hours or pieces

-- 1 or 0.
CREATE DOMAIN FLAG SMALLINT;
-- 'T' or 'F'; NULL counts as 'F'.
CREATE DOMAIN YES_NO CHAR(1) COLLATE WIN1257;
-- A one-character code. Codes compare by their bytes, not by the Latvian alphabet.
CREATE DOMAIN LETTER CHAR(1) COLLATE WIN1257;
CREATE DOMAIN PAY_CODE CHAR(4) COLLATE WIN1257;
-- One character for each day of a month. Control characters and blanks are data: never trim it.
CREATE DOMAIN DAY_STRING VARCHAR(50) COLLATE WIN1257;

CREATE DOMAIN RICH_TEXT BLOB SUB_TYPE 0;
CREATE DOMAIN PICTURE BLOB SUB_TYPE 0;

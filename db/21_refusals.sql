-- What the database refuses, in the words the user sees.

CREATE EXCEPTION REFERENCE_SCHEDULE_STAYS
  'Pamata darba grafiku nevar dzēst: to izmanto aprēķins.';
CREATE EXCEPTION CALCULATION_NUMBER_IN_USE
  'Aprēķins ar šādu numuru jau ir. Izvēlieties citu numuru.';
CREATE EXCEPTION UNKNOWN_PAY_CODE
  'Aprēķinam vajadzīgais šifrs nav atrasts maksājumu un ieturējumu veidos.';
CREATE EXCEPTION MONTH_HAS_NO_RATES
  'Šim mēnesim nav ieraksta logā "Mēnešu procenti/summas".';
CREATE EXCEPTION MONTH_ALREADY_CLOSED
  'Šis mēnesis jau ir noslēgts. Lai to noslēgtu vēlreiz, vispirms logā "Mēnešu procenti/summas" izpildiet "Attīrīt mēnesi".';

SET TERM ^ ;

CREATE TRIGGER N_DGR_KEEP_REFERENCE FOR N_DGR BEFORE DELETE AS
BEGIN
  IF (OLD.ISN = 1) THEN EXCEPTION REFERENCE_SCHEDULE_STAYS;
END^

SET TERM ; ^

-- The pay codes of a new database. The calculation finds them by their texts.
--
-- The letters of the fourth argument are the flags that are set:
--   I, S, U  base of income tax, of the employee's and of the employer's contribution
--   V, D     the amount, and the days and hours, count into average earnings
--   A, P     base of maintenance orders, and of percentages
--   R, 2     declared as employment income; regular pay in the labour surveys
--   X        deducted before income tax: this alone takes contributions off the tax base
--   L        insurance without savings
-- Bases are summed without regard to the sign, so no deduction may carry I, S, A or P.

SET TERM ^ ;
CREATE PROCEDURE SEED (code PAY_CODE, kind LETTER, plus SMALLINT, flags VARCHAR(11),
                       name VARCHAR(50)) AS
BEGIN
  INSERT INTO N_SIFRS (SIFRS, NOS, PM, PLUS, IEN_NOD, SOC_NOD, SOC_UZN, V_VUDU, V_VUDU_DD, ALIM,
                       PROC, REGULAR, REGULAR_D2, ATT_IZD, DZ_APDR_BEZ,
                       AROD, NEAPL_IEN, DIEN_AUTO, DZ_APDR_AR, TIESU_IZPR,
                       SOC_PAB, PR_PEC_NOD, FIX_SUM, SYS)
  VALUES (:code, :name, :kind, :plus,
          IIF(:flags LIKE '%I%', 'T', 'F'), IIF(:flags LIKE '%S%', 'T', 'F'),
          IIF(:flags LIKE '%U%', 'T', 'F'), IIF(:flags LIKE '%V%', 'T', 'F'),
          IIF(:flags LIKE '%D%', 'T', 'F'), IIF(:flags LIKE '%A%', 'T', 'F'),
          IIF(:flags LIKE '%P%', 1, 0), IIF(:flags LIKE '%R%', 1, 0), IIF(:flags LIKE '%2%', 1, 0),
          IIF(:flags LIKE '%X%', 'T', 'F'), IIF(:flags LIKE '%L%', 'T', 'F'),
          'F', 'F', 'F', 'F', 'F', 0, 0, 0, 0);
END^
SET TERM ; ^
COMMIT;

-- The salary has key 1. The others leave the low keys free for imported codes, which keep their
-- own.
EXECUTE PROCEDURE SEED('01',  '+',  1, 'ISUVDAPR2..', 'Zoze');
SET GENERATOR N_SIFRS_GEN TO 100000;
COMMIT;
EXECUTE PROCEDURE SEED('NS',  '+',  1, 'ISUV.A.R2..', 'Nakts stundas');
EXECUTE PROCEDURE SEED('SS',  '+',  1, 'ISUV.A.R2..', 'Svētku stundas');
EXECUTE PROCEDURE SEED('VS',  '+',  1, 'ISUV.A.R2..', 'Virsstundas');
EXECUTE PROCEDURE SEED('03',  '+',  1, 'ISUV.A.R2..', 'Piemaksa');
EXECUTE PROCEDURE SEED('PM',  '+',  1, 'ISUV.A.R...', 'Prēmija');
EXECUTE PROCEDURE SEED('02',  '+',  1, 'ISU..A.R...', 'Slimības nauda');
EXECUTE PROCEDURE SEED('04',  '+',  1, 'ISU..A.R...', 'Atvaļinājuma nauda');
EXECUTE PROCEDURE SEED('ATK', '+',  1, 'ISU..A.....', 'Atvaļinājuma kompensācija');
EXECUTE PROCEDURE SEED('12',  '+',  1, 'ISU..A.R...', 'Atlaišanas pabalsts');
EXECUTE PROCEDURE SEED('14',  '+',  1, 'ISU..A.R...', 'Komandējums');
EXECUTE PROCEDURE SEED('24',  '+',  1, 'ISU..A.R...', 'Mācību atvaļinājums');
EXECUTE PROCEDURE SEED('VP',  '+',  1, 'ISU..A.R...', 'Veselības pārbaude');
EXECUTE PROCEDURE SEED('DD',  '+',  1, 'ISU..A.R...', 'Donoru diena');
EXECUTE PROCEDURE SEED('KVP', '+',  1, 'ISU..A.R...', 'Kvalifikācijas paaugstināšana');
EXECUTE PROCEDURE SEED('GLN', '+',  1, 'ISU..A.R...', 'Tuva ģimenes locekļa nāve');
EXECUTE PROCEDURE SEED('DVM', '+',  1, 'ISU..A.R...', 'Dzīvesvietas maiņa');
EXECUTE PROCEDURE SEED('TII', '+',  1, 'ISU..A.R...', 'Tiesībsargājošas iestādes izsaukums');
EXECUTE PROCEDURE SEED('NVA', '+',  1, 'ISU..A.R...', 'Nepārvaramas varas apstākļi');
EXECUTE PROCEDURE SEED('CD',  '+',  1, 'ISU..A.R...', 'Citi gadījumi');
EXECUTE PROCEDURE SEED('ASD', '+',  1, 'ISU..A.R...', 'Apmaksāta svētku diena');
EXECUTE PROCEDURE SEED('NMA', '+',  1, 'I..........', 'Nomas maksa');
EXECUTE PROCEDURE SEED('APD', '+',  1, '...........', 'Apdrošināšanas nodokļu izlīdzinājums');
EXECUTE PROCEDURE SEED('PF',  '+',  0, '...........', 'Iemaksas pensiju fondā');
EXECUTE PROCEDURE SEED('SN',  '-', -1, '.........X.', 'Sociālais nodoklis');
EXECUTE PROCEDURE SEED('IN',  '-', -1, '...........', 'Ienākuma nodoklis');
EXECUTE PROCEDURE SEED('AL',  '-', -1, '...........', 'Uzturlīdzekļi, izpildraksti');
EXECUTE PROCEDURE SEED('AV',  '-', -1, '...........', 'Avanss');
EXECUTE PROCEDURE SEED('AV2', '-', -1, '...........', 'Avanss 2');
EXECUTE PROCEDURE SEED('IZM', '-', -1, '...........', 'Izmaksa');
EXECUTE PROCEDURE SEED('NA',  '?',  0, '..........L',
                       'Veselības un nelaimes gadījumu apdrošināšana');
EXECUTE PROCEDURE SEED('US',  '~',  0, '...........', 'Uzņēmuma sociālais nodoklis');
EXECUTE PROCEDURE SEED('RN',  '~',  0, '...........', 'Riska valsts nodeva');
COMMIT;

DROP PROCEDURE SEED;

-- The classifiers that the program relies on.

INSERT INTO N_IM (ISN, NOS) VALUES (1, 'Maksājums');
INSERT INTO N_IM (ISN, NOS) VALUES (2, 'Atvaļinājums');
INSERT INTO N_IM (ISN, NOS) VALUES (3, 'Darba nespējas lapa');
INSERT INTO N_IM (ISN, NOS) VALUES (11, 'Ieturējums');
INSERT INTO N_IM (ISN, NOS) VALUES (12, 'Uzturlīdzekļi/Izpildraksti');
INSERT INTO N_IM (ISN, NOS) VALUES (13, 'Parāds');
INSERT INTO N_IM (ISN, NOS) VALUES (21, 'Atvieglojumi');
INSERT INTO N_IM (ISN, NOS) VALUES (22, 'Plānotie tabeles dati');
INSERT INTO N_IM (ISN, NOS) VALUES (23, 'Faktiskie (reālie) tabeles dati');
INSERT INTO N_IM (ISN, NOS) VALUES (24, 'Komandējums');
INSERT INTO N_IM (ISN, NOS) VALUES (30, 'Nosūtīšana uz citu struktūrvienību');
INSERT INTO N_IM (ISN, NOS) VALUES (40, 'Attaisnotie kavējumi');
INSERT INTO N_IM (ISN, NOS) VALUES (50, 'Atsaukšana no atvaļinājuma');

INSERT INTO N_PROF_GROUP (ISN, NOS) VALUES (1, 'Vadītāji');
INSERT INTO N_PROF_GROUP (ISN, NOS) VALUES (2, 'Vecākie speciālisti');
INSERT INTO N_PROF_GROUP (ISN, NOS) VALUES (3, 'Speciālisti');
INSERT INTO N_PROF_GROUP (ISN, NOS) VALUES (4, 'Kalpotāji');
INSERT INTO N_PROF_GROUP (ISN, NOS) VALUES (5, 'Pakalpojumu un tirdzniecības darbinieki');
INSERT INTO N_PROF_GROUP (ISN, NOS)
  VALUES (6, 'Kvalificēti lauksaimniecības, mežsaimniecības un zivsaimniecības darbinieki');
INSERT INTO N_PROF_GROUP (ISN, NOS) VALUES (7, 'Kvalificēti strādnieki un amatnieki');
INSERT INTO N_PROF_GROUP (ISN, NOS)
  VALUES (8, 'Iekārtu un mašīnu operatori un izstrādājumu montieri');
INSERT INTO N_PROF_GROUP (ISN, NOS) VALUES (9, 'Vienkāršās profesijas');
INSERT INTO N_PROF_GROUP (ISN, NOS) VALUES (10, 'Nacionālo bruņoto spēku profesijas');

-- The reference calendar: Monday to Friday, eight hours.
INSERT INTO N_DGR (ISN, DGR_NOS, DGR_VEIDS, AVG_ST, NORM_ST, NOT_DARBA_LAIKA_SLODZE,
                   D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, D11, D12, D13, D14,
                   S1, S2, S3, S4, S5, S6, S7, S8, S9, S10, S11, S12, S13, S14,
                   STR_SV_D, NEP_SL, ST, ATV_VEIDS, ATT_VEIDS,
                   VIRSST_MEN, VIRSST_APR_VEIDS, NOT_DARBA_LAIKA_VEIDS)
VALUES (1, 'Normālais darba laiks', 0, 8, 40, 1,
        'F', 'T', 'T', 'T', 'T', 'T', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F',
        0, 8, 8, 8, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0,
        0, 0, 0);

-- "No supervisor". An insert cannot keep key 0, so the row is moved there.
INSERT INTO N_SUPERVISOR (ISN, NAME) VALUES (-1, '');
UPDATE N_SUPERVISOR SET ISN = 0;

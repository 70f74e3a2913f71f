#pragma once

#include <array>

#include "core/selection.h"
#include "platform/db/record.h"

namespace meldrux {

// The kinds of income that the state's form knows, each text begun with its code.
inline constexpr std::array kIncomeKinds = {
    "6 Ienākums no nekustamā īpašuma izmantošanas",
    "7 Ienākumi no profesionālās darbības",
    "10 Dividendes",
    "11 Procenti",
    "12 Ienākums no intelektuālā īpašuma vai ienākumi no kustamā īpašuma izmantošanas",
    "13 Ienākums no Latvijas Republikas esoša nekustamā īpašuma atsavināšanas",
    "15 Darba alga",
    "16 Direktora alga, ienākums no pienākumu pildīšanas komercsabiedrības padomē vai valdē",
    "17 Ienākums no mākslinieku, sportistu vai treneru darbības",
    "18 Pensijas",
    "19 Darba samaksa un cita atlīdzība, kuru fiziskajai personai izmaksā valsts vai pašvaldība "
    "par tai sniegtajiem pakalpojumiem",
    "21 Cits ienākums",
};

// The code that a kind's text begins with: 15 for "15 Darba alga".
int IncomeKindCode(const QString& kind);

enum class NonResidentOrder { BySurname, ByFirstName };

// One row for each non-resident with pay lines in the month, open or closed: ISKADRI, VARDS,
// UZVARDS, FIN_KODS and the address ADR_STREET, ADR_CITY, ADR_INDEX as the month has them;
// PER_KODS, DZG, COUNTRY, COUNTRY_SHORT, NERZ_DOC_NR, NERZ_DOC_DAT and the present address
// K_ADR_STREET, K_ADR_CITY, K_ADR_INDEX from the employee's record; BRUTTO what he was paid,
// IEN_NOD the income tax, IEN_NOD_LIKME the month's rate of it in percent, and ALGAS_DAT the
// company's pay day.
Rows ReadNonResidentIncome(QDate month, const Selection& selection, NonResidentOrder order);

// The parts that are there, parted by single blanks.
QString JoinedAddress(std::initializer_list<QString> parts);

// The company as the declaration names it: NOS with FIZ_VARDS, and the row of REG_NR, ADRESE,
// VADITAJS and GRAMATVEDE.
struct NonResidentPayer {
  QString name;
  Row row;
};

// Checked before anything else of the declaration: throws an Error that names what is missing.
NonResidentPayer ReadNonResidentPayer();

// The declaration file "iin_nerezid_ien" of the month's income, all of one kind. Throws an Error
// that names what is missing of the first person it is missing for, or that there are no rows.
QByteArray NonResidentIncomeFile(const NonResidentPayer& payer, const Rows& rows,
                                 const QString& income_kind);

}  // namespace meldrux

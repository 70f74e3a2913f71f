#include "reports/revenue/ui/revenue_printouts.h"

#include "core/data_module.h"
#include "core/ui/printouts.h"
#include "platform/formats/latvian.h"
#include "platform/host/clock.h"

namespace meldrux {
namespace {

using namespace print;

struct CodeMeaning {
  const char* number;
  const char* code;
  const char* meaning;
};

// The state's list of notice codes, as the annex prints it.
constexpr CodeMeaning kCodes[] = {
    {"1.", "11",
     "Tāda darba ņēmēja statusa iegūšana, kurš ir apdrošināms atbilstoši visiem valsts sociālās "
     "apdrošināšanas veidiem"},
    {"2.", "12",
     "Tāda darba ņēmēja statusa iegūšana, kurš ir pakļauts valsts pensiju apdrošināšanai, "
     "invaliditātes apdrošināšanai, maternitātes un slimības apdrošināšanai, vecāku apdrošināšanai "
     "un sociālajai apdrošināšanai pret nelaimes gadījumiem darbā un "
     "arodslimībām (darba ņēmējam, kurš ir izdienas pensijas saņēmējs vai invalīds – valsts "
     "speciālās pensijas saņēmējs)"},
    {"3.", "13",
     "Tāda darba ņēmēja statusa iegūšana, kurš ir pakļauts valsts pensiju apdrošināšanai, "
     "maternitātes un slimības apdrošināšanai, vecāku apdrošināšai un sociālajai apdrošināšanai "
     "pret nelaimes gadījumiem darbā un arodslimībām (darba ņēmējam, kurš "
     "ir sasniedzis vecumu, kas dod tiesības saņemt valsts vecuma pensiju un darba ņēmējam, kuram "
     "ir piešķirta vecuma pensija ar atvieglotiem noteikumiem)"},
    {"4.", "14",
     "Tāda, darba ņēmēja statusa iegūšana, kurš tiek nodarbināts brīvības atņemšanas soda "
     "izciešanas laikā un ir pakļauts valsts pensiju apdrošināšanai, invaliditātes apdrošināšanai "
     "un apdrošināšanai pret bezdarbu"},
    {"5.", "15",
     "Tāda, darba ņēmēja statusa iegūšana, kurš tiek nodarbināts brīvības atņemšanas soda "
     "izciešanas laikā un ir pakļauts valsts pensiju apdrošināšanai (darba ņēmējam, kurš ir "
     "sasniedzis vecumu, kas dod tiesības saņemt valsts vecuma pensiju, un darba "
     "ņēmējam, kuram piešķirta valsts vecuma pensija ar atvieglotiem noteikumiem)"},
    {"6.", "16",
     "Tāda mikrouzņēmuma darbinieka statusa iegūšana, kurš ir apdrošināms atbilstoši visiem valsts "
     "sociālās apdrošināšanas veidiem"},
    {"7.", "17",
     "Tāda mikrouzņēmuma darbinieka statusa iegūšana, kurš ir pakļauts valsts pensiju "
     "apdrošināšanai, invaliditātes apdrošināšanai, maternitātes un slimības apdrošināšanai, "
     "vecāku apdrošināšanai un sociālajai apdrošināšanai pret nelaimes "
     "gadījumiem darbā un arodslimībām (darba ņēmējam, kurš ir izdienas pensijas saņēmējs vai "
     "invalīds – valsts speciālās pensijas saņēmējs)"},
    {"8.", "18",
     "Tāda mikrouzņēmuma darbinieka statusa iegūšana, kurš ir pakļauts valsts pensiju "
     "apdrošināšanai, maternitātes un slimības apdrošināšanai, vecāku apdrošināšai un sociālajai "
     "apdrošināšanai pret nelaimes gadījumiem darbā un arodslimībām (darba "
     "ņēmējam, kurš ir sasniedzis vecumu, kas dod tiesības saņemt valsts vecuma pensiju un darba "
     "ņēmējam, kuram ir piešķirta vecuma pensija ar atvieglotiem noteikumiem)"},
    {"9.", "21",
     "Darba ņēmēja vai mikrouzņēmuma darbinieka statusa zaudēšana, pamatojoties uz darba ņēmēja "
     "uzteikumu"},
    {"10.", "22",
     "Darba ņēmēja vai mikrouzņēmuma darbinieka statusa zaudēšana sakarā ar darba ņēmēja pārkāpumu "
     "normatīvajos aktos, kuros noteikta personu atbrīvošana no darba, noteiktajos gadījumos"},
    {"11.", "23",
     "Darba ņēmēja vai mikrouzņēmuma darbinieka statusa zaudēšana sakarā ar darba devēja  vai "
     "mikrouzņēmuma nodokļa maksātāja likvidāciju"},
    {"12.", "24",
     "Darba ņēmēja vai mikrouzņēmuma darbinieka statusa zaudēšana sakarā ar nespēju veikt nolīgto "
     "darbu veselības stāvokļa dēļ"},
    {"13.", "25", "Darba ņēmēja vai mikrouzņēmuma darbinieka statusa zaudēšana citos gadījumos"},
    {"14.", "31",
     "Darba ņēmēja apdrošināšanas statusa maiņa – darba ņēmējs, kurš ir apdrošināms visiem valsts "
     "sociālās apdrošināšanas veidiem (darba ņēmējam, kam ir pārtraukta izdienas pensijas vai "
     "valsts speciālās pensijas izmaksa)1"},
    {"15.", "32",
     "Darba ņēmēja apdrošināšanas statusa maiņa – darba ņēmējs, kurš ir pakļauts valsts pensiju "
     "apdrošināšanai,, invaliditātes apdrošināšanai, maternitātes un slimības apdrošināšanai, "
     "vecāku apdrošināšanai un sociālajai apdrošināšanai pret nelaimes "
     "gadījumiem darbā un arodslimībām (darba ņēmējam, kam ir piešķirta izdienas pensija vai "
     "valsts speciālā pensija)1"},
    {"16.", "33",
     "Darba ņēmēja apdrošināšanas statusa maiņa – darba ņēmējs, kurš ir pakļauts valsts pensiju "
     "apdrošināšanai, maternitātes un slimības apdrošināšanai, vecāku apdrošināšanai un sociālajai "
     "apdrošināšanai pret nelaimes gadījumiem darbā un arodslimībām "
     "(darba ņēmējam, kurš ir sasniedzis vecumu, kas dod tiesības saņemt valsts vecuma pensiju, "
     "vai kuram ir piešķirta valsts vecuma pensija (tai skaitā priekšlaicīgi), un darba ņēmējam, "
     "kuram ir piešķirta valsts vecuma pensija ar atvieglotiem noteikumiem)1"},
    {"17.", "34",
     "Darba ņēmēja, kurš tiek nodarbināts brīvības atņemšanas soda izciešanas laikā, statusa maiņa "
     "- darba ņēmējs, kurš ir pakļauts valsts pensiju apdrošināšanai (darba ņēmējam, kurš ir "
     "sasniedzis vecumu, kas dod tiesības saņemt valsts vecuma pensiju, vai "
     "kuram ir piešķirta valsts vecuma pensija (tai skaitā priekšlaicīgi), un darba ņēmējam, kuram "
     "ir piešķirta valsts vecuma pensija ar atvieglotiem noteikumiem)1"},
    {"18.", "35",
     "Mikrouzņēmuma darbiņieka apdrošināšanas statusa maiņa - mikrouzņēmuma darbinieks, kurš ir "
     "apdrošināms atbilstoši visiem valsts sociālās apdrošināšanas veidiem (mikrouzņēmuma "
     "darbiniekam, kam ir pārtraukta izdienas pensijas vai valsts "
     "speciālās pensijas izmaksa)1"},
    {"19.", "36",
     "Mikrouzņēmuma darbiņieka apdrošināšanas statusa maiņa - mikrouzņēmuma darbinieks, kurš ir "
     "pakļauts valsts pensiju apdrošināšanai, invaliditātes apdrošināšanai, maternitātes un "
     "slimības apdrošināšanai, vecāku apdrošināšanai un sociālajai "
     "apdrošināšanai pret nemaimes gadījumiem darbā un arodslimībām (mikrouzņēmuma darbiniekam, "
     "kam ir piešķirta izdienas pensija vai valsts speciālā pensija)1"},
    {"20.", "37",
     "Mikrouzņēmuma darbiņieka apdrošināšanas statusa maiņa - mikrouzņēmuma darbinieks, kurš ir "
     "pakļauts valsts pensiju apdrošināšanai, maternitātes un slimības apdrošināšanai, vecāku "
     "apdrošināšanai un sociālajai apdrošināšanai pret "
     "nemaimes gadījumiem darbā un arodslimībām (mikrouzņēmuma darbiniekam, kurš ir sasniedzis "
     "vecumu, kas dod tiesības saņemt valsts vecuma pensiju, vai kuram ir piešķirta valsts vecuma "
     "pensija (tai skaitā priekšlaicīgi), un mikrouzņēmuma "
     "darbiniekam, kuram ir piešķirta valsts vecuma pensija ar atvieglotiem noteikumiem)1"},
    {"21.", "40",
     "Datums, ar kuru darba ņēmējam vai mikrouzņēmuma darbiniekam ir piešķirts bērna kopšanas "
     "atvaļinājums vai atvaļinājums bez darba algas saglabāšanas, kas piešķirts darbiniekam, kura "
     "aprūpē un uzraudzībā pirms adopcijas apstiprināšanas tiesā ar "
     "bāriņtiesas lēmumu nodots aprūpējamais bērns"},
    {"22.", "41",
     "Datums, kurā darba ņēmējs vai mikrouzņēmuma darbinieks ir sācis darbu pēc bērna kopšanas "
     "atvaļinājuma vai pēc atvaļinājuma bez darba algas saglabāšanas, kas piešķirts darbiniekam, "
     "kura aprūpē un uzraudzībā pirms adopcijas "
     "apstiprināšanas tiesā ar bāriņtiesas lēmumu nodots aprūpējamais bērns"},
    {"23.", "50",
     "Datums, ar kuru darba ņēmējam vai mikrouzņēmuma darbiniekam ir piešķirts atvaļinājums bez "
     "darba algas saglabāšanas"},
    {"24.", "51",
     "Datums, kurā darba ņēmējs vai mikrouzņēmuma darbinieks ir sācis darbu pēc atvaļinājuma bez "
     "darba algas saglabāšanas"},
    {"25.", "61",
     "Tāda darba ņēmēja statusa iegūšana, kurš tiek nodarbināts sezonas rakstura darbos un kurš ir "
     "apdrošināms atbilstoši visiem valsts sociālās apdrošināšanas veidiem"},
    {"26.", "62",
     "Tāda darba ņēmēja statusa iegūšana, kurš tiek nodarbināts sezonas rakstura darbos un kurš ir "
     "pakļauts valsts pensiju apdrošināšanai, invaliditātes apdrošināšanai, maternitātes un "
     "slimības apdrošināšanai, vecāku apdrošināšanai un sociālajai "
     "apdrošināšanai pret nelaimes gadījumiem darbā un arodslimībām (darba ņēmējam, kurš ir "
     "izdienas pensijas saņēmējs vai invalīds – valsts speciālās pensijas saņēmējs)"},
    {"27.", "63",
     "Tāda darba ņēmēja statusa iegūšana, kurš tiek nodarbināts sezonas rakstura darbos un kurš ir "
     "pakļauts valsts pensiju apdrošināšanai, maternitātes un slimības apdrošināšanai, vecāku "
     "apdrošināšanai un sociālajai apdrošināšanai pret nelaimes "
     "gadījumiem darbā un arodslimībām (darba ņēmējam, kurš ir sasniedzis vecumu, kas dod tiesības "
     "saņemt valsts vecuma pensiju, vai kuram ir piešķirta valsts vecuma pensija (tai skaitā "
     "priekšlaicīgi), un darba ņēmējam, kuram ir piešķirta valsts vecuma "
     "pensija ar atvieglotiem noteikumiem)"},
    {"28.", "71", "Tāda darba ņēmēja statusa iegūšana, kurš uzsāk darbu ārvalstīs"},
    {"29.", "72", "Tāda darba ņēmēja statusa iegūšana, kurš izbeidz darbu ārvalstīs"},
    {"30.", "81", "Fiziska persona, ar kuru ir noslēgts uzņēmuma līgums"},
    {"31.", "82", "Fiziska persona, ar kuru ir izbeigts uzņēmuma līgums"},
    {"32.", "29",
     "Darba ņēmēja statusa zaudēšana, pamatojoties uz darba ņēmēja iesniegumu Valsts ieņēmumu "
     "dienestam"},
    {"33.", "PM", "Darba ņēmēja profesijas (aroda, amata, specialitātes) maiņa"},
};

constexpr std::array kNotes = {
    "1 Apdrošināšanas statusa maiņas gadījumā atbilstošā valsts sociālās aprdošināšanas obligāto "
    "iemaksu likme piemērojama ar nākamo mēnesi",
    "2. * Dokumenta rekvizītus \"Paraksts\" un \"Datums\" neaizpilda, ja elektroniskais dokuments "
    "ir sagatavots atbilstoši normatīvajiem aktiem par elektronisko dokumentu noformēšanu.",
    "3. Pielikumā nenorāda ziņas par darba ņēmējiem, kuriem ir piešķirts vai beidzies grūtniecības "
    "un dzemdību atvaļinājums, atvaļinājums bērna tēvam vai adoptētājam vai atvaļinājums citai "
    "personai, kura faktiski kopj bērnu.",
    "4. Iesniedzot ziņas par darba ņēmējiem, kuri nav sasnieguši 15 gadu vecumu, piemēro to darba "
    "ņēmēju statusu, kuri ir apdrošināmi atbilstoši visiem valsts sociālās apdrošināšanas veidiem.",
    "5. 2 Aizpilda tikai darba devējs – Latvijas rezidents – par personām, kas uzsāk vai beidz "
    "algoto darbu ārvalstīs atbilstoši šo noteikumu 8.2 punktam.",
};

Box Heading(const QString& title, const QString& units, const Record& company) {
  return Down({Text("1. pielikums\nMinistru kabineta\n2010.gada 7.septembra noteikumiem Nr.827")
                   .Size(8)
                   .Right(),
               Gap(2), Text(title).Size(13).Bold().Centre(), Gap(3),
               Phrase({"Nodokļu maksātāja kods:", Text(company.Text("REG_NR")).Bold()}), Gap(2),
               Text(company.Text("NOS")).Bold().Centre().Frame(kBottom),
               Text("Darba devēja nosaukums vai vārds un uzvārds").Size(8).Centre(), Gap(1),
               Text(units), Gap(3)});
}

Box Legend() {
  std::vector<std::vector<Box>> rows = {
      {Text("Nr.p.k").Bold(), Text("Ziņu kods").Bold(), Text("Atšifrējums").Bold()}};
  for (const CodeMeaning& code : kCodes) {
    rows.push_back({Text(code.number).Centre(), Text(code.code).Centre(), code.meaning});
  }
  return Down({Gap(6), FramedGrid({12, 18, 0}, std::move(rows)).Size(7)}).MayBreak();
}

Box Closing(const Record& company) {
  Box notes = Down({Gap(4), Text("Piezīmes:").Bold()}).Size(8);
  for (const char* note : kNotes) notes.Add(note);
  return Down({Gap(6),
               Grid({40, 0}, {{"Amats", company.Text("VAD_AMATS")},
                              {"Vārds, uzvārds", company.Text("VADITAJS")},
                              {Text("Paraksts *").Height(8).Bottom(),
                               Text("________________________").Bottom()},
                              {"Datums *", FormatDate(Today())},
                              {"Tālruņa numurs", company.Text("TALRUNIS")}}),
               notes});
}

}  // namespace

Printout Report_Zinas(const QString& title, const QString& units, std::vector<NoticeLine> lines) {
  DataSet& company = DataUnitXE().N_ISI;
  company.Open();
  Printout printout({.title = title});
  printout.SetPageFooter(StandardFooter());
  printout.Add(Heading(title, units, company));

  Table table(std::move(lines));
  table.ruling = Ruling::Grid;
  // The captions head the first page only, as on the state's form.
  table.repeats_captions = false;
  table.Size(8).Captions().Size(7);
  table.RowNumbers("Nr. pk.");
  table.Column(
      "Personas kods (ja nav personas koda, reģistrācijas numurs un personas dzimšanas "
      "dati)",
      [](const NoticeLine& line) {
        // Only someone without a personal code has his birth date here.
        return line.born.isValid() ? FormatDate(line.born) : line.personal_code;
      });
  table.Column("Vārds, uzvārds", &NoticeLine::name).Share(2);
  table.Column("Datums, mēnesis, gads (dd.mm.gggg.)", &NoticeLine::date).Centre();
  table.Column("Ziņu kods", &NoticeLine::code).Centre();
  table.Column("Valsts kods²");
  table.Column("Profesijas (aroda, amata, specialitātes) kods atbilstoši Profesiju klasifikatoram",
               &NoticeLine::profession);
  printout.Add(table);
  printout.Add(Legend());
  printout.Add(Closing(company));
  return printout;
}

}  // namespace meldrux

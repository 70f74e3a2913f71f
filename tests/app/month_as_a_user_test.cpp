#include <QDir>
#include <QRegularExpression>
#include <QTabWidget>
#include <map>

#include "app/ui/main_form.h"
#include "app/ui/start_up.h"
#include "core/worktime/day_code.h"
#include "platform/formats/dbase.h"
#include "platform/formats/latvian.h"
#include "platform/host/files.h"
#include "support/builders.h"
#include "support/printouts.h"
#include "support/readers.h"
#include "support/test.h"
#include "support/workbooks.h"

// An accountant's first months, from the first start of the program to the close of the second
// quarter, through the windows alone. The figures were worked out by hand from the starting
// rates: contributions 10.5 % and 23.59 %, income tax 25.5 %.
//
// March 2026 has 22 working days; April 20 (Good Friday and Easter Monday). All three are hired
// from Monday 2 March, and a day's pay is the salary over the month's working days.
//
// Anna Bērziņa, 1100.00 and a bonus of 200.00, with her non-taxable minimum of 550.00 a month.
//   March: she was employed 30 of its 31 days, so the minimum is 550 x 30 / 31 = 532.26;
//     contribution 1300 x 0.105 = 136.50; tax (1300 - 136.50 - 532.26) x 0.255 = 160.97;
//     employer's 1300 x 0.2359 = 306.67; payout 1300 - 136.50 - 160.97 = 1002.53.
//   April: contribution 115.50; tax (1100 - 115.50 - 550) x 0.255 = 110.80; employer's 259.49;
//     payout 873.70.
// Jānis Ozols, 1320.00, on vacation from Thursday 26 March to Thursday 2 April at the average of
//   1320 / 22 = 60.00 a day, paid with March's salary.
//   March: 18 days worked, 1320 x 18 / 22 = 1080.00; vacation 4 days 240.00; April's 2 days
//     120.00, on which contribution 12.60, tax (120 - 12.60) x 0.255 = 27.39, employer's 28.31;
//     on March's 1320.00 contribution 138.60, tax (1320 - 138.60) x 0.255 = 301.26, employer's
//     311.39; payout 1440 - 138.60 - 12.60 - 301.26 - 27.39 = 960.15.
//   April: 18 of 20 days worked, 1188.00; contribution 124.74; tax (1188 - 124.74) x 0.255 =
//     271.13; employer's 280.25; payout 792.13.
// Ilze Kalna, 880.00 (40.00 a day), sick from Monday 9 to Wednesday 18 March. The employer pays
//   the 2nd and 3rd day at 75 % (2 x 30.00) and the 4th to 10th at 80 %, on their five working
//   days (5 x 32.00): 220.00.
//   March: 14 days worked, 880 x 14 / 22 = 560.00; gross 780.00; contribution 81.90; tax
//     (780 - 81.90) x 0.255 = 178.02; employer's 184.00; payout 520.08.
//   April: contribution 92.40; tax (880 - 92.40) x 0.255 = 200.84; employer's 207.59; payout
//     586.76.
// Jonas Petraitis, a non-resident, 2090.00 with no non-taxable minimum, hired from Monday 18 May.
//   May has 19 working days (Labour Day and Restoration of Independence Day off), so his day's pay
//   is 110.00.
//   May: 10 days worked, 1100.00; contribution 115.50; tax (1100 - 115.50) x 0.255 = 251.05;
//     employer's 259.49; payout 733.45.
//   June, in full: contribution 219.45; tax (2090 - 219.45) x 0.255 = 476.99; employer's 493.03;
//     payout 1393.56.
//
// The bank receives 1002.53 + 960.15 + 520.08 = 2482.76. March's declaration holds the income and
// the contributions of March's days (Ozols's April days are April's), and the tax withheld at
// March's payout: income 1300 + 780 + 1320 = 3400.00; contributions 443.17 + 265.90 + 449.99 =
// 1159.06; tax 160.97 + 178.02 + (301.26 + 27.39) = 667.64.
//
// With March closed and April calculated, the closed month's reports, postings, surveys and
// files are made from their commands, April's time sheets, a payment and a tax booklet are
// imported, and a user report and a company car's benefit follow; April's final pay is then sent,
// declared and posted. April, May and June are closed, a non-resident joining in May, for his
// report and file and the second quarter's survey.
// Their figures are checked against the pay lines, the bank file and the declarations rather
// than written out again.

namespace meldrux {
namespace {

using testing::ElementsAre;

QWidget& Shown(const QString& name) {
  QCoreApplication::processEvents();
  if (QWidget* window = ShownWindow(name)) return *window;
  throw Error(name + " is not shown");
}

class MonthAsAUser : public Test {
 protected:
  MonthAsAUser() { clock.now = {QDate(2026, 3, 20), QTime(9, 0)}; }

  // A modal window that the command opens, and the work done in it.
  static void Open(QWidget& owner, const QString& command, const QString& window,
                   std::function<void(QWidget&)> work) {
    WhenShown(window, std::move(work));
    Trigger(owner, command);
  }

  // Adds a row to a list and saves it.
  static void AddToList(QWidget& list, const std::vector<std::pair<QString, QString>>& typed) {
    Press(list, Qt::Key_Insert);
    for (const auto& [control, text] : typed) Type(list, control, text);
    Press(list, Qt::Key_F2);
  }

  // The open month's lines of each employee, as "Ozols: 01 1080; 04[1] 120": the code, the month
  // it is for when not this one, and the amount.
  static QStringList Lines() {
    QStringList employees;
    for (const Row& employee : Db().Select("SELECT ISN, UZVARDS FROM N_KADRI ORDER BY TAB_NR")) {
      QStringList lines;
      for (const Row& line : Db().Select(R"(
          SELECT s.SIFRS, l.MEN, l.SUMMA FROM A_PPM l JOIN N_SIFRS s ON s.ISN = l.ISSIFRS
          WHERE l.ISKADRI = :k ORDER BY l.ISN)",
                                         {{"k", employee.Int("ISN")}})) {
        QString text = line.Text("SIFRS");
        if (line.Int("MEN") != 0) text += QString("[%1]").arg(line.Int("MEN"));
        lines << text + " " + QString::number(line.Double("SUMMA"), 'g', 12);
      }
      employees << employee.Text("UZVARDS") + ": " + lines.join("; ");
    }
    return employees;
  }

  // The open month's pay lines summed by code, in cents.
  static std::map<QString, qint64> CodeTotals() {
    std::map<QString, qint64> totals;
    for (const Row& row : Db().Select(R"(
        SELECT s.SIFRS, SUM(l.SUMMA) AS SUMMA FROM A_PPM l JOIN N_SIFRS s ON s.ISN = l.ISSIFRS
        GROUP BY s.SIFRS)")) {
      totals[row.Text("SIFRS")] = Cents(row.Double("SUMMA"));
    }
    return totals;
  }

  static qint64 Cents(double amount) { return qRound64(amount * 100); }
  static qint64 Cents(const QString& amount) {
    return Cents(QString(amount).remove(u' ').replace(u',', u'.').toDouble());
  }

  static std::vector<double> Payouts() {
    std::vector<double> payouts;
    for (const Row& row : Db().Select("SELECT SUMMA_IZM FROM N_KADRI ORDER BY TAB_NR")) {
      payouts.push_back(row.Double("SUMMA_IZM"));
    }
    return payouts;
  }

  // The texts of every element of that name, in the order of the file.
  static QStringList Elements(const QByteArray& xml, const QString& name) {
    QStringList texts;
    const QRegularExpression element("<" + name + "(?: [^>]*)?>([^<]*)</" + name + ">");
    for (const QRegularExpressionMatch& match : element.globalMatch(QString::fromUtf8(xml))) {
      texts << match.captured(1);
    }
    return texts;
  }

  // Each account's balance in cents, debit less credit, as a postings file gives it.
  using Balances = std::map<QString, qint64>;

  // The XML file: each line's account and its signed amount.
  static Balances XmlBalances(const QByteArray& xml) {
    const QStringList accounts = Elements(xml, "Konts");
    const QStringList amounts = Elements(xml, "Summa");
    EXPECT_EQ(accounts.size(), amounts.size());
    Balances balances;
    for (qsizetype i = 0; i < std::min(accounts.size(), amounts.size()); ++i) {
      balances[accounts[i]] += Cents(amounts[i]);
    }
    return balances;
  }

  // The workbook: a row for each amount, with its debit and credit account, under named columns.
  static Balances WorkbookBalances(const QString& path) {
    const QStringList lines = WorkbookLines(path);
    const QStringList header = lines.value(1).split(u'|');
    const qsizetype amount = header.indexOf("'SUMMA'");
    const qsizetype debit = header.indexOf("'DEBETS'");
    const qsizetype credit = header.indexOf("'KREDITS'");
    EXPECT_GE(std::min({amount, debit, credit}), 0) << header.join(u'|').toStdString();
    Balances balances;
    for (const QString& line : lines.mid(2)) {
      const QStringList cells = QString(line).remove(u'\'').split(u'|');
      balances[cells.value(debit)] += Cents(cells.value(amount));
      balances[cells.value(credit)] -= Cents(cells.value(amount));
    }
    return balances;
  }

  // The fixed-width text: a line for each debit and each credit, the account in its 13th to 22nd
  // characters and the signed amount in its 57th to 76th. The one-byte code page keeps the columns.
  static Balances ScalaBalances(const QByteArray& text) {
    Balances balances;
    for (const QString& line :
         QString::fromLatin1(text).split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts)) {
      balances[line.mid(12, 10).trimmed()] += Cents(line.mid(56, 20).trimmed());
    }
    return balances;
  }

  // The tab-separated text: after its header, a debit line (40) with the cents in the fourth field
  // and a credit line (50) with them in the fifth.
  static Balances SapBalances(const QByteArray& text) {
    Balances balances;
    for (const QString& line : QString::fromLatin1(text).split("\r\n", Qt::SkipEmptyParts)) {
      const QStringList fields = line.split(u'\t');
      if (fields.value(0) != "2") continue;
      balances[fields.value(2)] +=
          fields.value(1) == "40" ? fields.value(3).toLongLong() : -fields.value(4).toLongLong();
    }
    return balances;
  }

  // The import text: each transaction's lines of 29 fields, the account first and its debit in
  // the eighth field or its credit in the ninth.
  static Balances HansaBalances(const QByteArray& text) {
    Balances balances;
    for (const QString& line : QString::fromUtf8(text).split("\r\n")) {
      const QStringList fields = line.split(u'\t');
      if (fields.size() == 29) balances[fields[0]] += Cents(fields[7]) - Cents(fields[8]);
    }
    return balances;
  }

  // The gross pay of a month's pay lines, which the posting rules below put to the expenses.
  static qint64 Gross(const std::map<QString, qint64>& pay) {
    qint64 gross = 0;
    for (const char* code : {"01", "PM", "02", "04"}) {
      if (const auto found = pay.find(code); found != pay.end()) gross += found->second;
    }
    return gross;
  }

  // What every postings file gives by the rules below: the balances come to nought, the expenses
  // are the gross pay, the wages payable what the bank was sent, the contributions and the tax
  // those of the pay lines and of the declaration. A file that posts all that was calculated puts
  // the `benefit` in kind, which is not paid out, to both pay accounts too.
  static void ExpectBalances(const QString& file, const Balances& balances,
                             const std::map<QString, qint64>& pay, qint64 sent, qint64 tax,
                             qint64 benefit = 0) {
    SCOPED_TRACE(file.toStdString());
    const auto of = [&](const QString& account) {
      const auto found = balances.find(account);
      return found == balances.end() ? 0 : found->second;
    };
    qint64 balance = 0;
    for (const auto& [account, cents] : balances) balance += cents;
    EXPECT_EQ(balance, 0);
    EXPECT_EQ(of("7210"), Gross(pay) + benefit);
    EXPECT_EQ(of("5610"), -(sent + benefit));
    EXPECT_EQ(of("5720"), -(pay.at("SN") + pay.at("US")));
    EXPECT_EQ(of("7310"), pay.at("US"));
    EXPECT_EQ(of("5730"), -tax);
  }

  // Each employee's row of a month's work-time table, by the name it is printed under
  // ("A.Bērziņa"), one cell a day of his employment.
  static std::map<QString, QStringList> WorkTimeTable(QWidget& main_form, const QString& month) {
    std::map<QString, QStringList> rows;
    WhenShown("ArhGrafiksForm", [&](QWidget& dialog) {
      Choose(dialog, "m_pCBoxPeriod", month);
      const QStringList lines = ReadPreview([&] { Click(dialog, "VeidotBB"); }).Lines();
      for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].endsWith(" | Grāmatvedis")) {
          rows[lines[i].section(" | ", 0, 0)] = lines[i + 1].split(" | ");
        }
      }
    });
    Trigger(main_form, "MMDarbLaikUzkTabCl");
    return rows;
  }

  // The open month's payments of each employee, in cents, by surname.
  static std::map<QString, qint64> PaymentsOfEach() {
    std::map<QString, qint64> payments;
    for (const Row& row : Db().Select(R"(
        SELECT k.UZVARDS, SUM(l.SUMMA) AS SUMMA FROM A_PPM l
        JOIN N_SIFRS s ON s.ISN = l.ISSIFRS JOIN N_KADRI k ON k.ISN = l.ISKADRI
        WHERE s.PM = '+' GROUP BY k.UZVARDS)")) {
      payments[row.Text("UZVARDS")] = Cents(row.Double("SUMMA"));
    }
    return payments;
  }

  // The cells of a survey file by row and column, and by the employee's code where it has one:
  // "1140/1", "B/10/001".
  static std::map<QString, QString> SurveyCells(const QString& path) {
    std::map<QString, QString> cells;
    const QRegularExpression cell(
        "<RowNumber>([^<]*)</RowNumber>\\s*<ColumnNumber>(\\d+)</ColumnNumber>\\s*"
        "<Value>([^<]*)</Value>(?:\\s*<Code>([^<]*)</Code>)?");
    for (const QRegularExpressionMatch& match :
         cell.globalMatch(QString::fromUtf8(ReadWholeFile(path)))) {
      QString key = match.captured(1) + "/" + match.captured(2);
      if (match.hasCaptured(4)) key += "/" + match.captured(4);
      cells[key] = match.captured(3);
    }
    return cells;
  }

  // The open month calculated, or closed, from the calculation window.
  void Calculate(QWidget& main_form) {
    WhenShown("AprekinsForm", [&](QWidget& window) {
      user.Expect("Veikt aprēķinu?", Answer::Yes);
      Click(window, "AprBitBtn");
      Click(window, "IzietBitBtn");
    });
    Click(main_form, "AprSpBt");
  }
  void Close(QWidget& main_form) {
    WhenShown("AprekinsForm", [&](QWidget& window) {
      user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
      user.Expect("NOSLĒGŠANA!", Answer::Ok);
      Click(window, "NoslBitBtn");
      Click(window, "IzietBitBtn");
    });
    Click(main_form, "AprSpBt");
  }

  // The quarter's labour survey as a file, by its cells.
  std::map<QString, QString> LabourSurveyCells(QWidget& main_form, const QString& quarter,
                                               const QString& file) {
    WhenShown("ParskParDarbuForm", [&](QWidget& dialog) {
      Type(dialog, "GadsMaskEdit", "2026");
      Choose(dialog, "CetComboBox", quarter);
      Choose(dialog, "Lapas_form", ".XML fails");
      user.WillChoose(folder.File(file));
      user.Expect("Faila izveide pabeigta!!!");
      Click(dialog, "btVeidot");
    });
    Trigger(main_form, "Ceturkaprskatspardarbu1Click");
    return SurveyCells(folder.File(file));
  }

  // The postings for the accounting program of `target`, from the export window with its
  // `options`, into `file` or its folder.
  void ExportPostings(QWidget& main_form, const QString& target, const QString& file,
                      const QString& done, const std::function<void(QWidget&)>& options) {
    WhenShown("Export", [&](QWidget& dialog) {
      Choose(dialog, "rgTarget", target);
      options(dialog);
      user.WillChoose(folder.File(file));
      user.Expect(done);
      Click(dialog, "bExport");
    });
    Trigger(main_form, "MMDatExportsCl");
  }

  // The month's declaration of contributions and tax, as a file. Once a folder was chosen for
  // one, the others go there under the names that the dialog gives them.
  QByteArray Declaration(QWidget& main_form, const QString& month, const QString& file) {
    WhenShown("ArhSocNodForm", [&](QWidget& dialog) {
      Choose(dialog, "dtDatumsNo", month);
      Click(dialog, "m_pRBtn6");
      user.Expect("Dati veiksmīgi saglabāti.");
      Click(dialog, "btVeidot");
    });
    Trigger(main_form, "MMZinSocNodCl");
    return ReadWholeFile(folder.File(file));
  }

  struct Person {
    QString name, surname, personal_code, salary, iban;
    QString hired = "02.03.2026";
  };

  // Hires him in the dialog that `start` opens, and fills in and saves the card: the unit, the
  // position, the salary, his account at the company's bank and what `more` adds.
  void HireOnTheCard(const std::function<void()>& start, const Person& person,
                     const std::function<void(QWidget&)>& more = {}) {
    WhenShown("PienemtForm", [&](QWidget& dialog) {
      Type(dialog, "UzvardsDBEdit", person.surname);
      Type(dialog, "VardsDBEdit", person.name);
      Type(dialog, "DatumsDTP", person.hired);
      Click(dialog, "OkBB");
    });
    user.Expect("Gribat pieņemt jaunu darbinieku?", Answer::Yes);
    user.Expect("Tagad jums jāaizpilda darbinieka kartīte.");
    start();
    QWidget& card = Shown("KarteForm");
    Type(card, "PER_KODS", person.personal_code);
    Type(card, "FIN_KODS", "0100000");
    Choose(card, "ISSTRV", "Birojs");
    Choose(card, "ISAMATS", "Grāmatvedis");
    Choose(card, "ISDGR", "Normālais darba laiks");
    Type(card, "VUDU", person.salary);
    Type(card, "BANK_KONTS", person.iban);
    Choose(card, "ISBANK_SWIFT", "BANKLV2X");
    Choose(card, "ISISIBANK", "LV80BANK0000435195001; Pirmā banka; BANKLV2X");
    if (more) more(card);
    Snapshot(card, "KarteForm_" + person.surname);
    Click(Shown("ToolsForm"), "SaveSB");
  }
};

TEST_F(MonthAsAUser, FromTheFirstStartToTheCloseOfTheQuarter) {
  WhenShown("PasswordForm", [](QWidget& login) {
    EXPECT_EQ(TextOf(login, "UserEdit"), "ADMIN");
    Press(login, Qt::Key_Return);
  });
  TMainForm* program = StartProgram();
  ASSERT_TRUE(program);
  TMainForm& main_form = *program;
  EXPECT_EQ(TextOf(main_form, "MonthPanel"), "Aprēķina mēnesis: Mar, 2026");

  // The company, its bank and its account.
  Open(main_form, "MMBankasCl", "BankForm", [](QWidget& banks) {
    Type(banks, "MFO", "Pirmā banka");
    Type(banks, "SWIFT", "BANKLV2X");
    Press(banks, Qt::Key_F2);
    Snapshot(banks);
  });
  Open(main_form, "MMUznemDatiCl", "ParametriForm", [](QWidget& company) {
    Type(company, "NOS", "SIA Ozols");
    Type(company, "REG_NR", "40003000001");
    Type(company, "ADRESE", "Brīvības iela 1, Rīga");
    Type(company, "ALGAS_DAT", "10");            // The declaration asks for it.
    Type(company, "GRAMATVEDE", "Līga Lapiņa");  // The non-residents' file names her.
    WhenShown("ISIBankas", [](QWidget& accounts) {
      Choose(accounts, "ISBANK", "Pirmā banka (BANKLV2X)");
      Type(accounts, "KONTS", "LV80BANK0000435195001");
      Press(accounts, Qt::Key_F2);
      Snapshot(accounts);
    });
    Click(company, "btBankasKonti");
    Snapshot(company);
    Click(company, "btSave");
  });
  EXPECT_EQ(CountRows("N_ISI_BANKAS"), 1);

  // A unit and a position.
  Open(main_form, "MMStruktVienCl", "StrvForm", [](QWidget& units) {
    AddToList(units, {{"STRV_NOS", "Birojs"}, {"STRV_KODS", "B"}});
  });
  Open(main_form, "MMAmatiCl", "AmatsForm", [](QWidget& positions) {
    AddToList(positions, {{"AMATS_KODS", "241101"}, {"AMATS_NOS", "Grāmatvedis"}});
  });
  EXPECT_THAT(ColumnTexts("SELECT STRV_NOS FROM N_STRV WHERE STRV_NOS = 'Birojs'"),
              ElementsAre("Birojs"));
  EXPECT_EQ(CountRows("N_AMATS"), 1);

  // Three people, each with an account at the bank.
  Click(main_form, "DarbinkiSpBt");
  QWidget& list = Shown("KadriForm");
  HireOnTheCard([&] { Click(list, "KarteSB"); },
                {"Anna", "Bērziņa", "010190-12345", "1100", "LV63BANK0050012345678"});
  const auto next = [] { Click(Shown("ToolsForm"), "NewSB"); };
  HireOnTheCard(next, {"Jānis", "Ozols", "020285-10101", "1320", "LV05BANK0050087654321"});
  HireOnTheCard(next, {"Ilze", "Kalna", "030392-11111", "880", "LV87BANK0050011223344"});
  QStringList hired;
  for (const Row& row : Db().Select("SELECT * FROM N_KADRI ORDER BY TAB_NR")) {
    hired << QString("%1 %2 %3")
                 .arg(row.Text("UZVARDS"))
                 .arg(row.Double("VUDU"))
                 .arg(row.Text("BANK_KONTS"));
  }
  EXPECT_THAT(hired,
              ElementsAre("Bērziņa 1100 LV63BANK0050012345678", "Ozols 1320 LV05BANK0050087654321",
                          "Kalna 880 LV87BANK0050011223344"));
  Snapshot(list);

  // The month's events, each in its own form from the register beside the list.
  Click(list, "IzmSB");
  QWidget& events = Shown("IzmForm");
  const auto enter = [&](const QString& surname, const QString& kind, const QString& form,
                         std::function<void(QWidget&)> fill) {
    Choose(list, "KadriDBGrid", surname);
    WhenShown(form, [&](QWidget& dialog) {
      fill(dialog);
      Snapshot(dialog);
      Click(dialog, "OkBB");
    });
    Trigger(events, kind);
  };
  enter("Bērziņa", "Maksājums", "IzmMaksForm", [](QWidget& form) {
    Choose(form, "cmbVeids", "Summa (EUR)");
    Choose(form, "SifrsLookupComboBox", "Prēmija");
    Type(form, "SUMMA", "200");
  });
  enter("Bērziņa", "Atvieglojumi", "IzmAtlaidesForm", [](QWidget& form) {
    Type(form, "Dat_bDTP", "31.12.2026");
    Check(form, "DBNeapliekamais");
    Type(form, "DBEdit3", "550");
  });
  enter("Ozols", "Atvaļinājums", "IzmAtvalinajumsForm", [](QWidget& form) {
    Type(form, "Dat_sDBE", "26.03.2026");
    Type(form, "m_pMEdDays", "8");
    Click(form, "DienasBitButton");
  });
  enter("Kalna", "Darba nespējas lapa", "IzmSlimibasLapaForm", [](QWidget& form) {
    Type(form, "Dat_sDBE", "09.03.2026");
    Type(form, "Dat_bDBE", "18.03.2026");
    Click(form, "DienasBitButton");
  });
  Snapshot(events);
  // The forms priced the absences at the day's pay.
  EXPECT_THAT(ColumnTexts("SELECT SUMMA FROM A_IZM WHERE ISIM IN (2, 3) ORDER BY ISIM"),
              ElementsAre("60", "40"));

  // The calculation.
  WhenShown("AprekinsForm", [&](QWidget& window) {
    user.Expect("Veikt aprēķinu?", Answer::Yes);
    Click(window, "AprBitBtn");
    Snapshot(window);
    Click(window, "IzietBitBtn");
  });
  Click(main_form, "AprSpBt");
  EXPECT_EQ(TextOf(main_form, "StatusPanel"), "Visiem ir aprēķināts");
  EXPECT_THAT(Lines(), ElementsAre("Bērziņa: 01 1100; PM 200; SN 136.5; IN 160.97; US 306.67",
                                   "Ozols: 01 1080; 04 240; 04[1] 120; SN 138.6; SN[1] 12.6; "
                                   "IN 301.26; IN[1] 27.39; US 311.39; US[1] 28.31",
                                   "Kalna: 01 560; 02 220; SN 81.9; IN 178.02; US 184"));
  EXPECT_THAT(Payouts(), ElementsAre(1002.53, 960.15, 520.08));
  std::map<QString, qint64> march = CodeTotals();
  const qint64 gross = Gross(march);
  // Each one's payments of the year and the months they were made in, month by month as closed.
  std::map<QString, qint64> year_pay;
  std::map<QString, int> months_paid;
  const auto count_the_months_pay = [&] {
    for (const auto& [surname, cents] : PaymentsOfEach()) {
      year_pay[surname] += cents;
      ++months_paid[surname];
    }
  };
  count_the_months_pay();

  // The salaries to the bank, in an ISO 20022 file and on the printed list.
  WhenShown("ArhBankSarForm", [&](QWidget& dialog) {
    Choose(dialog, "rgIncluded", "Visi maksājumi");
    Click(dialog, "m_pRBtn0");
    const Printed list = ReadPreview([&] { Click(dialog, "VeidotBB"); });
    EXPECT_THAT(list.Lines(),
                testing::IsSupersetOf(
                    {"1 | Bērziņa | Anna | 010190-12345 | LV63BANK0050012345678 | 1 002,53",
                     "2 | Kalna | Ilze | 030392-11111 | LV87BANK0050011223344 | 520,08",
                     "3 | Ozols | Jānis | 020285-10101 | LV05BANK0050087654321 | 960,15",
                     "KOPĀ | 2 482,76"}));
    Click(dialog, "RadioButton1");
    Type(dialog, "m_pEdExtId2", "ALGA032026");
    Type(dialog, "m_pMEdDocNr2", "1");
    user.WillChoose(folder.File("algas.xml"));
    user.Expect("Dati veiksmīgi sagatavoti");
    Click(dialog, "VeidotBB");
    Snapshot(dialog);
  });
  Trigger(main_form, "MMSarParskBankaiCl");
  const QByteArray transfers = ReadWholeFile(folder.File("algas.xml"));
  EXPECT_THAT(Elements(transfers, "CtrlSum"), ElementsAre("2482.76", "2482.76"));
  EXPECT_THAT(Elements(transfers, "InstdAmt"), ElementsAre("1002.53", "520.08", "960.15"));
  EXPECT_THAT(Elements(transfers, "IBAN"),
              ElementsAre("LV80BANK0000435195001", "LV63BANK0050012345678", "LV87BANK0050011223344",
                          "LV05BANK0050087654321"));

  // The declaration of contributions and tax, as a file and printed.
  WhenShown("ArhSocNodForm", [&](QWidget& dialog) {
    Choose(dialog, "dtDatumsNo", "Marts, 2026");
    Click(dialog, "m_pRBtn0");
    const Printed printed = ReadPreview([&] { Click(dialog, "btVeidot"); });
    EXPECT_THAT(printed.Lines(),
                testing::IsSupersetOf(
                    {"1 | 010190-12345 | Anna Bērziņa | 1300,00 | 443,17 | 0,00 | 160,97 | 176,00",
                     "2 | 030392-11111 | Ilze Kalna | 780,00 | 265,90 | 0,00 | 178,02 | 112,00",
                     "3 | 020285-10101 | Jānis Ozols | 1320,00 | 449,99 | 0,00 | 328,65 | 144,00",
                     "KOPĀ | 3 400,00 | 1 159,06 | 667,64 | 0,00"}));
    printed.Snapshot("declaration");
    Click(dialog, "m_pRBtn6");
    user.WillChoose(folder.File("zs030001.xml"));
    user.Expect("Dati veiksmīgi saglabāti.");
    Click(dialog, "btVeidot");
  });
  Trigger(main_form, "MMZinSocNodCl");
  const QByteArray declaration = ReadWholeFile(folder.File("zs030001.xml"));
  EXPECT_THAT(Elements(declaration, "Ienakumi"),
              ElementsAre("3400.00", "1300.00", "780.00", "1320.00"));
  EXPECT_THAT(Elements(declaration, "Iemaksas"),
              ElementsAre("1159.06", "443.17", "265.90", "449.99"));
  EXPECT_THAT(Elements(declaration, "IeturetaisNodoklis"),
              ElementsAre("667.64", "160.97", "178.02", "328.65"));

  // The month closed, and April calculated.
  Close(main_form);
  Calculate(main_form);
  EXPECT_EQ(TextOf(main_form, "MonthPanel"), "Aprēķina mēnesis: Apr, 2026");
  EXPECT_EQ(CountRows("A_ARC"), 3);
  EXPECT_THAT(Lines(), ElementsAre("Bērziņa: 01 1100; SN 115.5; IN 110.8; US 259.49",
                                   "Ozols: 01 1188; SN 124.74; IN 271.13; US 280.25",
                                   "Kalna: 01 880; SN 92.4; IN 200.84; US 207.59"));
  EXPECT_THAT(Payouts(), ElementsAre(873.70, 792.13, 586.76));

  // What the closed March makes, each from its command. The tax withheld by territory is the
  // declaration's, over its four tax lines (Ozols's April days have one of their own).
  const QString tax = FormatMoney(Elements(declaration, "IeturetaisNodoklis").first().toDouble());
  WhenShown("IenNodTerKodsForm", [&](QWidget& dialog) {
    Choose(dialog, "NoComboBox", "Marts, 2026");
    Choose(dialog, "LidzComboBox", "Marts, 2026");
    const Printed printed = ReadPreview([&] { Click(dialog, "VeidotBitBtn"); });
    EXPECT_TRUE(printed.Has("1 | 0100000 | 4 | " + tax + " | " + tax));
    EXPECT_TRUE(printed.Has("KOPĀ | 4 | " + tax + " | " + tax));
  });
  Trigger(main_form, "Prskatsparienkumanodokasummm1Click");

  // The hirings of March, listed from the employees, printed and declared: the people of the
  // contributions declaration, from the day they were hired.
  WhenShown("ZinasForm", [&](QWidget& dialog) {
    Type(dialog, "dat_noDTP", "01.03.2026");
    Type(dialog, "dat_lidzDTP", "31.03.2026");
    Trigger(dialog, "No darbinieku saraksta");
    const Printed printed = ReadPreview([&] { Click(dialog, "btAtskaite"); });
    EXPECT_TRUE(printed.Has("3 | 020285-10101 | Jānis Ozols | 02.03.2026 | 11 | 241101"));
    user.WillChoose(folder.File("zinas.xml"));
    user.Expect("Fails izveidots!");
    Click(dialog, "btExportXML");
  });
  Trigger(main_form, "MMZinasCl");
  const QByteArray notices = ReadWholeFile(folder.File("zinas.xml"));
  EXPECT_EQ(Elements(notices, "PersonasKods"), Elements(declaration, "PersonasKods"));
  EXPECT_THAT(Elements(notices, "IzmDatums"), testing::Each(QString("2026-03-02T00:00:00")));
  EXPECT_THAT(Elements(notices, "ZinuKods"), ElementsAre("11", "11", "11"));

  // The work-time table's hours of each are those that the declaration gives.
  QStringList hours;
  for (const auto& [name, cells] : WorkTimeTable(main_form, "Marts, 2026")) {
    double sum = 0;
    for (const QString& cell : cells) sum += cell.toDouble();
    hours << name + " " + QString::number(sum);
  }
  QStringList declared = Elements(declaration, "Stundas");
  EXPECT_EQ(hours, QStringList({"A.Bērziņa " + declared[0], "I.Kalna " + declared[1],
                                "J.Ozols " + declared[2]}));

  // The postings of March for the accounting program, from the accounts and the unit's rules.
  Open(main_form, "MMKontiCl", "KontiForm", [](QWidget& accounts) {
    // The empty list has begun its first row.
    for (const char* number : {"5610", "5720", "5730", "7210", "7310"}) {
      if (CountRows("N_KONTI") > 0) Press(accounts, Qt::Key_F6);
      Type(accounts, "NosDBE", QString("Konts ") + number);
      Type(accounts, "KontsDBEdit", number);
      Press(accounts, Qt::Key_F2);
    }
  });
  EXPECT_EQ(CountRows("N_KONTI"), 5);
  Open(main_form, "MMKontesParamCl", "KontesanaForm", [](QWidget& rules) {
    Choose(rules, "StrvDBLookupComboBox", "Birojs");
    const std::pair<const char*, std::pair<const char*, const char*>> kRules[] = {
        {"Zoze", {"7210", "5610"}},
        {"Prēmija", {"7210", "5610"}},
        {"Slimības nauda", {"7210", "5610"}},
        {"Atvaļinājuma nauda", {"7210", "5610"}},
        {"Sociālais nodoklis", {"5610", "5720"}},
        {"Ienākuma nodoklis", {"5610", "5730"}},
        {"Uzņēmuma sociālais nodoklis", {"7310", "5720"}},
    };
    bool first = true;
    for (const auto& [code, accounts] : kRules) {
      // Picking the pay code starts a unit's first rule.
      if (!std::exchange(first, false)) Click(rules, "NewSpeedButton");
      Choose(rules, "SifrsDBLookupComboBox", code);
      Choose(rules, "DebetsDBLookupComboBox", accounts.first);
      Choose(rules, "KredDBLookupComboBox", accounts.second);
      Click(rules, "SaveSpeedButton");
    }
  });
  // The closed month as the XML file and as the workbook per employee.
  const auto of_march = [](QWidget& dialog) {
    Check(dialog, "cbPriorMonth");
    Choose(dialog, "m_pCBoxPeriod", "Marts, 2026");
  };
  ExportPostings(main_form, "Navision", "postings", "Dati veiksmīgi eksportēti", of_march);
  ExportPostings(main_form, "Pordelt Fintrel-A", "postings", "Dati veiksmīgi eksportēti",
                 [&](QWidget& dialog) {
                   of_march(dialog);
                   Check(dialog, "chkSadalitPaDarbiniekiem");
                 });
  const qint64 march_sent = Cents(Elements(transfers, "CtrlSum").first());
  const qint64 march_tax = Cents(Elements(declaration, "IeturetaisNodoklis").first());
  std::map<QString, qint64> balances = XmlBalances(ReadWholeFile(folder.File("postings.xml")));
  ExpectBalances("postings.xml", balances, march, march_sent, march_tax);
  ExpectBalances("postings.xlsx", WorkbookBalances(folder.File("postings.xlsx")), march, march_sent,
                 march_tax);

  // The wage-tax notice of March: on its first sheet the gross pay, on its second the
  // contributions and the declaration's tax; its file gives the same for each person.
  WhenShown("FirmasIenNodForm", [&](QWidget& dialog) {
    Choose(dialog, "NoComboBox", "Marts, 2026");
    Choose(dialog, "LidzComboBox", "Marts, 2026");
    Type(dialog, "Ien_veidsEdit", "Alga");
    Check(dialog, "TxtCheckBox");
    user.WillChoose(folder.File("pazinojums.txt"));
    const std::vector<Printed> sheets = ReadPreviews([&] { Click(dialog, "VeidotBB"); });
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].LineWith("KOPĀ"), "KOPĀ | " + FormatNumber(gross / 100.0, 2));
    const QStringList total = sheets[1].LineWith("KOPĀ").split(" | ");
    ASSERT_EQ(total.size(), 5);
    EXPECT_EQ(Cents(total[1]), march["SN"]);
    EXPECT_EQ(Cents(total[3]), -balances["5730"]);
    EXPECT_EQ(Cents(total[4]), -balances["5730"]);
  });
  Trigger(main_form, "Darbadevjapaziojumsparalgasnodokli1Click");
  QStringList receivers;
  qint64 notice_gross = 0, notice_tax = 0;
  for (const QString& line :
       QString::fromUtf8(ReadWholeFile(folder.File("pazinojums.txt"))).split("\r\n")) {
    if (line.startsWith("San_NMR=")) receivers << line.mid(8);
    if (line.startsWith("01=")) notice_gross += Cents(line.mid(3));
    if (line.startsWith("12=")) notice_tax += Cents(line.mid(3));
  }
  EXPECT_EQ(receivers, Elements(declaration, "PersonasKods").mid(0, 3));
  EXPECT_EQ(notice_gross, gross);
  EXPECT_EQ(notice_tax, -balances["5730"]);

  // April's time sheets of Bērziņa and Kalna as they stand, but for the last day's hours, a
  // payment for Ozols and a tax booklet for Bērziņa, each from a file in its own format, loaded
  // from the import window. April is calculated again: only Ozols's pay changes.
  const QStringList april_lines = Lines();
  std::map<QString, QStringList> april = WorkTimeTable(main_form, "Aprīlis, 2026");
  for (const QString name : {"A.Bērziņa", "I.Kalna"}) {
    ASSERT_EQ(april[name].size(), 30);
    ASSERT_EQ(april[name].last(), "7");
    april[name].last() = "8";
  }
  const auto tab_number = [](const QString& surname) {
    return Db().SelectValue("SELECT TAB_NR FROM N_KADRI WHERE UZVARDS = :u", {{"u", surname}});
  };
  std::vector<DbaseField> fields = {{"tabeles", DbaseField::Number, 5}};
  std::vector<QVariant> days = {tab_number("Bērziņa")};
  for (int day = 1; day <= 30; ++day) {
    fields.push_back({QString("N%1").arg(day), DbaseField::Number, 3});
    const QString& cell = april["A.Bērziņa"][day - 1];
    const std::optional<SheetDay> code = ParseDayText(cell, DayCode::None);
    ASSERT_TRUE(code) << cell.toStdString();
    days.push_back(static_cast<int>(code->code));
  }
  fields.push_back({"nakts_st", DbaseField::Number, 3});
  fields.push_back({"virsst", DbaseField::Number, 3});
  days.insert(days.end(), {0, 0});
  DbaseTable sheet(fields);
  sheet.AddRecord(days);
  WriteWholeFile(folder.File("tabele.dbf"), sheet.Bytes(QDate(2026, 4, 1)));
  QStringList header = {"Tabeles nr", "Vārds"};
  for (int day = 1; day <= 30; ++day) header << QString::number(day);
  WriteWholeFile(folder.File("tabele.csv"),
                 (header.join(';') + "\r\n" + tab_number("Kalna").toString() + ";Ilze;" +
                  april["I.Kalna"].join(';') + "\r\n")
                     .toUtf8());
  WriteWorkbook(folder.File("maksajumi.xlsx"), WorkbookKind::Xlsx,
                {{"Tab.nr.", "", "", "Personas kods", "Summa"},
                 {tab_number("Ozols"), "", "", "020285-10101", 150}});
  WriteWholeFile(folder.File("gramatinas.xml"),
                 "<gigvs>\r\n<gigv>\r\n<pers_kods>01019012345</pers_kods>\r\n"
                 "<numurs_reg>GR-7</numurs_reg>\r\n<datums_no>2026-01-01</datums_no>\r\n"
                 "</gigv>\r\n</gigvs>\r\n");
  WhenShown("ImportForm", [&](QWidget& window) {
    Find<QTabWidget>(window, "MainPageControl").setCurrentWidget(&Find(window, "CitiDatiTabSheet"));
    Snapshot(window);
    for (const auto& [file, button] :
         std::vector<std::pair<QString, QString>>{{"tabele.dbf", "TabelesDatiSpeedButton"},
                                                  {"tabele.csv", "btTabeleCSV"},
                                                  {"maksajumi.xlsx", "btMaksajumiIeturXLS"},
                                                  {"gramatinas.xml", "SpeedButton2"}}) {
      SCOPED_TRACE(file.toStdString());
      user.WillChoose(folder.File(file));
      user.Expect("Dati veiksmīgi ielādēti.");
      Click(window, button);
    }
  });
  Trigger(main_form, "MMDatImportsCl");
  EXPECT_EQ(Db().SelectValue("SELECT GR_KODS FROM N_KADRI WHERE UZVARDS = 'Bērziņa'").toString(),
            "GR-7");
  EXPECT_EQ(WorkTimeTable(main_form, "Aprīlis, 2026"), april);
  Calculate(main_form);
  const QStringList recalculated = Lines();
  ASSERT_EQ(recalculated.size(), 3);
  EXPECT_EQ(recalculated[0], april_lines[0]);
  EXPECT_THAT(recalculated[1].toStdString(), testing::StartsWith("Ozols: 01 1188; PM 150; SN "));
  EXPECT_EQ(recalculated[2], april_lines[2]);

  // March's other working-time reports. The sick-leave list holds Kalna's sick pay; no overtime
  // period and no working-time rule gives a row; the unused-vacation reserve prices the days left
  // at each one's average pay, with the employer's contribution at the rate of the pay lines.
  const auto report = [&](const QString& window, const QString& command, const QString& period,
                          const QString& button, const std::function<void(QWidget&)>& options,
                          const std::function<void(const Printed&)>& check) {
    WhenShown(window, [&](QWidget& dialog) {
      Choose(dialog, period, "Marts, 2026");
      options(dialog);
      check(ReadPreview([&] { Click(dialog, button); }));
    });
    Trigger(main_form, command);
  };
  const auto no_options = [](QWidget&) {};
  report("SlimLapuAtsk", "Slimbaslapuatskaites1Click", "m_pCBoxPeriod", "VeidotBitBtn", no_options,
         [&](const Printed& printed) {
           EXPECT_TRUE(printed.Has("1 | Ilze Kalna | 3 | 09.03.2026 | 18.03.2026 | 8 | " +
                                   FormatNumber(march["02"] / 100.0)));
         });
  report("VirsstunduAtsk", "Virsstunduatskaites1Click", "m_pCBoxPeriod", "VeidotBitBtn", no_options,
         [](const Printed& printed) {
           EXPECT_EQ(printed.title, "Darbinieku virsstundu periods - 2026.g. Marts");
           EXPECT_FALSE(printed.Has("Jānis"));
         });
  report("KluduSaraksts", "Brdinjumukopsavilkums1Click", "NoComboBox", "VeidotBtn", no_options,
         [](const Printed& printed) {
           EXPECT_EQ(printed.title, "Brīdinājumu kopsavilkums (01.03.2026-31.03.2026)");
           EXPECT_FALSE(printed.Has("Jānis"));
         });
  report(
      "fmVacationReport", "MMNeIzmAtvCl", "cmbMonth", "VeidotBitBtn",
      [](QWidget& dialog) { Choose(dialog, "rgForm", "Izvērsta"); },
      [&](const Printed& printed) {
        const QStringList kalna = printed.LineWith("Ilze Kalna").split(" | ");
        ASSERT_EQ(kalna.size(), 8);
        EXPECT_EQ(kalna[4], FormatMoney(880.0 / 22));  // her day's pay in March
        const qint64 reserve = Cents(kalna[5]);
        EXPECT_EQ(Cents(kalna[6]), qRound64(reserve * double(march["US"]) / gross));
        EXPECT_EQ(Cents(kalna[7]), reserve + Cents(kalna[6]));
      });

  // A user report of April's payouts, written as SQL, run as the reports user and exported.
  WhenShown("FreeList", [&](QWidget& list) {
    Type(list, "NOSAUKUMS", "Izmaksas");
    Choose(list, "DBRadioGroup1", "No SQL vaicājuma");
    WhenShown("FreeListSQL", [](QWidget& editor) {
      Type(editor, "Memo1", "SELECT UZVARDS, SUMMA_IZM FROM N_KADRI ORDER BY TAB_NR");
      Click(editor, "SpeedButton1");
    });
    Click(list, "SpeedButton1");
    Click(list, "FreeList_SaglabatSB");
    WhenShown("BrowseForm", [&](QWidget& browse) {
      Snapshot(browse);
      user.WillChoose(folder.File("izmaksas.xlsx"));
      user.Expect("XLS izveidots!");
      Click(browse, "SaveBitBtn");
      Click(browse, "CloseBitBtn");
    });
    Click(list, "RunSpeedButton");
  });
  Trigger(main_form, "MMFreeReportsCl");
  const QStringList exported = WorkbookLines(folder.File("izmaksas.xlsx"));
  ASSERT_EQ(exported.size(), 5);
  EXPECT_EQ(exported[1], "'UZVARDS'|'SUMMA_IZM'");
  const std::vector<double> payouts = Payouts();
  const QStringList surnames = ColumnTexts("SELECT UZVARDS FROM N_KADRI ORDER BY TAB_NR");
  for (int row = 0; row < 3; ++row) {
    const QStringList cells = QString(exported[row + 2]).remove(u'\'').split(u'|');
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0], surnames[row]);
    EXPECT_EQ(Cents(cells[1]), Cents(payouts[row]));
  }

  // A company car that Bērziņa uses in April: its benefit under a pay code of its own, the
  // month's cars, April calculated again and the second quarter's declaration of the benefit.
  Open(main_form, "MMMaksVeidiCl", "MaksveiForm", [](QWidget& codes) {
    Press(codes, Qt::Key_F6);
    Type(codes, "SifrsDBE", "DA");
    Type(codes, "NosDBE", "Dienesta auto");
    Check(codes, "DIEN_AUTO");
    Press(codes, Qt::Key_F2);
  });
  enter("Bērziņa", "Maksājums", "IzmMaksForm", [](QWidget& form) {
    Choose(form, "cmbVeids", "Summa (EUR)");
    Choose(form, "SifrsLookupComboBox", "Dienesta auto");
    Type(form, "SUMMA", "50");
  });
  Open(main_form, "MMArhvs1Cl", "ArhMenForm", [](QWidget& months) {
    EXPECT_EQ(TextOf(months, "Men_sDTP"), "01.04.2026");
    Click(months, "ArhMen_LabotSB");
    Type(months, "DIEN_AUTO_SK_KOPA", "2");
    Type(months, "DIEN_AUTO_SK_IZM", "1");
    Click(months, "ArhMen_SaglabatSB");
  });
  Calculate(main_form);
  WhenShown("DienAutoVeid", [&](QWidget& dialog) {
    Type(dialog, "GadsMaskEdit", "2026");
    Choose(dialog, "CetComboBox", "Otrais (Apr, Mai, Jūn)");
    Choose(dialog, "VeidsRadioGroup", "XML failā (EDS)");
    user.WillChoose(folder.File("auto"));
    user.Expect("Fails izveidots!!!!");
    Click(dialog, "VeidotBB");
  });
  Trigger(main_form, "Prskatsparautomobiuizmantoanupersongmvajadzbm1Click");
  const QByteArray cars = ReadWholeFile(folder.File("auto.xml"));
  EXPECT_THAT(Elements(cars, "AutoSkaits"), ElementsAre("2"));
  EXPECT_THAT(Elements(cars, "PersVajadz"), ElementsAre("1"));
  ASSERT_EQ(Elements(cars, "LabumaSumma").size(), 1);
  EXPECT_EQ(Cents(Elements(cars, "LabumaSumma").first()), CodeTotals()["DA"]);
  EXPECT_GT(CodeTotals()["DA"], 0);

  // The first quarter's labour survey, of March alone as the company began then: its people,
  // hours and pay are those of March's declaration and pay lines, in whole euros.
  std::map<QString, QString> survey =
      LabourSurveyCells(main_form, "Pirmais (Jan, Feb, Mar)", "2-darbs.xml");
  const auto euros = [](qint64 cents) { return QString::number(qRound64(cents / 100.0)); };
  const auto hours_of = [&](const QByteArray& xml) {
    double sum = 0;
    for (const QString& hours : Elements(xml, "Stundas")) sum += hours.toDouble();
    return QString::number(sum);
  };
  const auto people_of = [&](const QByteArray& xml) {
    return QString::number(Elements(xml, "Stundas").size());
  };
  const auto income_of = [&](const QByteArray& xml) {
    return Cents(Elements(xml, "Ienakumi").first());
  };
  EXPECT_EQ(survey["1140/1"], people_of(declaration));
  EXPECT_EQ(survey["1330/1"], hours_of(declaration));
  EXPECT_EQ(survey["1460/1"], euros(income_of(declaration)));
  EXPECT_EQ(survey["1471/1"], euros(march["01"]));
  EXPECT_EQ(survey["1474/1"], euros(march["PM"]));
  EXPECT_EQ(survey["1477/1"], euros(march["02"]));

  // April's final pay to the bank, declared and posted for the three programs that take the open
  // month: the Hansa text by the accounts of the parameters, chosen in the settings, and the Scala
  // text with a document for each employee.
  const std::map<QString, qint64> april_pay = CodeTotals();
  WhenShown("ArhBankSarForm", [&](QWidget& dialog) {
    Choose(dialog, "rgIncluded", "Visi maksājumi");
    Click(dialog, "RadioButton1");
    Type(dialog, "m_pEdExtId2", "ALGA042026");
    Type(dialog, "m_pMEdDocNr2", "2");
    user.Expect("Dati veiksmīgi sagatavoti");
    Click(dialog, "VeidotBB");
  });
  Trigger(main_form, "MMSarParskBankaiCl");
  const qint64 april_sent =
      Cents(Elements(ReadWholeFile(folder.File("algas.xml")), "CtrlSum").first());
  const QByteArray april_declaration = Declaration(main_form, "Aprīlis, 2026", "zs040001.xml");
  const qint64 april_tax = Cents(Elements(april_declaration, "IeturetaisNodoklis").first());
  Open(main_form, "MMSisIestCl", "SysCon", [](QWidget& settings) {
    const std::pair<const char*, const char*> kAccounts[] = {
        {"ALG_DEB", "7210"}, {"ALG_KRED", "5610"}, {"IN_DEB", "5610"},     {"IN_KRED", "5730"},
        {"SN_DEB", "5610"},  {"SN_KRED", "5720"},  {"UZN_SN_DEB", "7310"}, {"UZN_SN_KRED", "5720"}};
    for (const auto& [field, account] : kAccounts) Choose(settings, field, account);
    Click(settings, "btSave");
  });
  ExportPostings(main_form, "Scala 5.x", "scala.txt", "Dati veiksmīgi eksportēti!",
                 [](QWidget& dialog) {
                   Check(dialog, "chkSadalitPaDarbiniekiem");
                   Type(dialog, "ebDocNum", "A00001");
                 });
  ExportPostings(main_form, "SAP", "sap.txt", "Dati veiksmīgi eksportēti!", [](QWidget&) {});
  user.WillType("Aprīļa algas");
  ExportPostings(main_form, "Hansa Office/2", "hansa", "Dati veiksmīgi noeksportēti.",
                 [](QWidget&) {});
  const QStringList sap = QDir(folder.Path()).entryList({"PAYR_*"});
  ASSERT_EQ(sap.size(), 1);
  ExpectBalances("4.txt", ScalaBalances(ReadWholeFile(folder.File("4.txt"))), april_pay, april_sent,
                 april_tax);
  ExpectBalances(sap[0], SapBalances(ReadWholeFile(folder.File(sap[0]))), april_pay, april_sent,
                 april_tax);
  // The Hansa text's pay is all that was calculated, Bērziņa's company car among it.
  ExpectBalances("hansa.dbf", HansaBalances(ReadWholeFile(folder.File("hansa.dbf"))), april_pay,
                 april_sent, april_tax, april_pay.at("DA"));

  // April closed. In May a non-resident is hired from Monday the 18th, with his country, papers
  // and address on his card, and May and June are calculated and closed with their salaries alone.
  count_the_months_pay();
  clock.now = {QDate(2026, 5, 20), QTime(9, 0)};
  Close(main_form);
  EXPECT_EQ(TextOf(main_form, "MonthPanel"), "Aprēķina mēnesis: Mai, 2026");
  const Person petraitis = {
      "Jonas", "Petraitis", "321185-10001", "2090", "LV32BANK0050099887766", "18.05.2026"};
  HireOnTheCard(next, petraitis, [](QWidget& card) {
    Check(card, "NEREZID");
    Type(card, "COUNTRY", "Lietuva");
    Type(card, "COUNTRY_SHORT", "LT");
    Type(card, "NERZ_DOC_NR", "38511150001");
    Type(card, "NERZ_DOC_DAT", "02.01.2024");
    Type(card, "DZG", "15.11.1985");
    Type(card, "ADR_STREET", "Gedimino pr. 1");
    Type(card, "ADR_CITY", "Viļņa");
    Type(card, "ADR_INDEX", "LT-01103");
  });
  EXPECT_EQ(Db().SelectValue("SELECT NEREZID FROM N_KADRI WHERE UZVARDS = 'Petraitis'").toInt(), 1);
  // Each month calculated: his lines and payout as worked out above, and the month's totals and
  // his payments kept for the reports.
  struct Month {
    std::map<QString, qint64> totals;
    qint64 his_pay = 0;
  };
  const auto calculate_his_month = [&](const QString& his_lines, double his_payout) {
    Calculate(main_form);
    const QStringList lines = Lines();
    EXPECT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.value(3), his_lines);
    EXPECT_EQ(Payouts().back(), his_payout);
    count_the_months_pay();
    return Month{CodeTotals(), PaymentsOfEach()["Petraitis"]};
  };
  const Month may =
      calculate_his_month("Petraitis: 01 1100; SN 115.5; IN 251.05; US 259.49", 733.45);
  clock.now = {QDate(2026, 6, 20), QTime(9, 0)};
  Close(main_form);
  const Month june =
      calculate_his_month("Petraitis: 01 2090; SN 219.45; IN 476.99; US 493.03", 1393.56);

  clock.now = {QDate(2026, 7, 6), QTime(9, 0)};
  Close(main_form);
  EXPECT_EQ(TextOf(main_form, "MonthPanel"), "Aprēķina mēnesis: Jūl, 2026");
  const QByteArray may_declaration = Declaration(main_form, "Maijs, 2026", "zs050001.xml");
  const QByteArray june_declaration = Declaration(main_form, "Jūnijs, 2026", "zs060001.xml");

  // The non-residents' report of June, which holds the income paid in June for May, printed and
  // as a file: his May pay lines, the income that May's declaration gives him, and the tax that
  // that declaration leaves to this report.
  const qsizetype his_row = Elements(may_declaration, "PersonasKods").indexOf("32118510001");
  ASSERT_GE(his_row, 0);
  // The amounts begin with the declaration's totals.
  EXPECT_EQ(Cents(Elements(may_declaration, "Ienakumi")[his_row + 1]), may.his_pay);
  EXPECT_EQ(Cents(Elements(may_declaration, "IeturetaisNodoklis")[his_row + 1]), 0);
  EXPECT_EQ(Cents(Elements(may_declaration, "IeturetaisNodoklis").first()),
            may.totals.at("IN") - Cents(251.05));
  WhenShown("fmForeignReport", [&](QWidget& dialog) {
    Choose(dialog, "cmbStart", "Jūnijs, 2026");
    Choose(dialog, "m_pCBoxIncome", "15 Darba alga");
    const Printed printed = ReadPreview([&] { Click(dialog, "bReport"); });
    EXPECT_EQ(printed.title, "Pārskats par nerezidenta iegūtajiem ienākumiem (06.2026)");
    const QStringList row = printed.LineWith("Petraitis").split(" | ");
    ASSERT_EQ(row.size(), 13);
    EXPECT_THAT(row.mid(0, 10),
                ElementsAre("1", "Jonas", "Petraitis", "38511150001", "1985.11.15", "01", "Lietuva",
                            "Gedimino pr. 1 Viļņa LT-01103", "15 Darba alga", "10"));
    EXPECT_EQ(Cents(row[10]), may.his_pay);
    EXPECT_EQ(row[11], "25,50");  // the month's rate of income tax
    EXPECT_EQ(Cents(row[12]),
              may.totals.at("IN") - Cents(Elements(may_declaration, "IeturetaisNodoklis").first()));
    printed.Snapshot("non_resident_report");
    user.WillChoose(folder.File("nerezidenti.duf"));
    user.Expect("Fails priekš EDS izveidots veiksmīgi!");
    Click(dialog, "m_pBitBtnEDS");
  });
  Trigger(main_form, "MMForeignReportCl");
  std::map<QString, QString> filed;
  const QRegularExpression field(R"re(<Field name="([^"]*)" value="([^"]*)" />)re");
  const QByteArray non_residents = ReadWholeFile(folder.File("nerezidenti.duf"));
  for (const QRegularExpressionMatch& match : field.globalMatch(QString::fromUtf8(non_residents))) {
    filed[match.captured(1)] = match.captured(2);
  }
  EXPECT_EQ(filed["dn_nmr_kods"], "32118510001");
  EXPECT_EQ(filed["var_uzv"], "Jonas Petraitis");
  EXPECT_EQ(filed["valsts"], "LT");
  EXPECT_EQ(filed["ienak_veids"], "15");
  EXPECT_EQ(Cents(filed["summa"]), may.his_pay);
  EXPECT_EQ(filed["likme"], "25,5");
  EXPECT_EQ(Cents(filed["nod_summa"]), Cents(251.05));

  // The second quarter's labour survey, of three closed months: each month's people, hours and
  // gross pay are its declaration's, the newcomer among those hired within May, and the quarter's
  // pay that of the pay lines. The company car's benefit in April is gross pay to the survey but
  // no income to the declaration.
  survey = LabourSurveyCells(main_form, "Otrais (Apr, Mai, Jūn)", "2-darbs-2.xml");
  const struct {
    const QByteArray& declaration;
    qint64 benefit;
  } months[] = {
      {april_declaration, april_pay.at("DA")}, {may_declaration, 0}, {june_declaration, 0}};
  qint64 quarter_gross = 0;
  for (int month = 0; month < 3; ++month) {
    SCOPED_TRACE(month + 4);
    const auto& [declared, benefit] = months[month];
    EXPECT_EQ(survey[QString("%1/1").arg(1310 + 10 * month)], hours_of(declared));
    EXPECT_EQ(survey[QString("%1/1").arg(1410 + 10 * month)], people_of(declared));
    EXPECT_EQ(survey[QString("%1/1").arg(1440 + 10 * month)], euros(income_of(declared) + benefit));
    quarter_gross += qRound64((income_of(declared) + benefit) / 100.0);
  }
  EXPECT_EQ(survey["1110/1"], people_of(april_declaration));
  EXPECT_EQ(survey["1140/1"], people_of(june_declaration));
  EXPECT_EQ(survey["1145/1"], QString::number(non_residents.count("<Row>")));
  EXPECT_EQ(survey["1470/1"], QString::number(quarter_gross));
  EXPECT_EQ(survey["1471/1"],
            euros(april_pay.at("01") + may.totals.at("01") + june.totals.at("01")));
  EXPECT_EQ(survey["1490/1"], euros(may.his_pay + june.his_pay));
  EXPECT_EQ(survey["1520/2"], "1");
  EXPECT_EQ(survey["1550/2"], Elements(may_declaration, "Stundas")[his_row]);

  // The year's pay-structure survey, of the four months closed: a row for each of the four, with
  // his payments of the year and the months they came in.
  WhenShown("ParskDarbs5Form", [&](QWidget& dialog) {
    Type(dialog, "GadsMaskEdit", "2026");
    Choose(dialog, "RGKopligums", "Ir darba koplīgums nozarē");
    Choose(dialog, "Lapas_form", ".XML");
    user.WillChoose(folder.File("5-darbs.xml"));
    user.Expect("Faila izveide pabeigta!!!");
    Click(dialog, "m_pBitBtnCreate");
  });
  Trigger(main_form, "Prskatspardarbasamaksasstruktru2Click");
  const std::map<QString, QString> structure = SurveyCells(folder.File("5-darbs.xml"));
  EXPECT_EQ(structure.at("21D/2"), people_of(june_declaration));
  int number = 0;
  for (const auto& [surname, cents] : year_pay) {  // by surname, as the survey numbers them
    SCOPED_TRACE(surname.toStdString());
    const QString code = QString("%1").arg(++number, 3, 10, QChar(u'0'));
    EXPECT_EQ(structure.at("B/10/" + code), euros(cents));
    EXPECT_EQ(structure.at("B/12/" + code), QString::number(months_paid[surname]));
  }
  EXPECT_EQ(number, 4);
}

}  // namespace
}  // namespace meldrux

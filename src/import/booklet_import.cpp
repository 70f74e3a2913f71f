#include "import/booklet_import.h"

#include <unordered_map>

#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/month_hold.h"
#include "import/relief_upsert.h"
#include "import/state_xml_lines.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/formats/text_file.h"

namespace meldrux {
namespace {

// What an open-ended relief runs to.
const QString kNoEnd = "2100-01-01";

enum class Pension { None, OldAge, Service, DisabilityGroup1, DisabilityGroup2, DisabilityGroup3 };
enum class ExtraRelief {
  None,
  Repressed,
  NationalResistance,
  DisabledGroup1,
  DisabledGroup2,
  DisabledGroup3
};

int DisabilityGroup(int kind_code) { return kind_code - 2; }

// The kinds are matched with A to Z in small letters, the Latvian letters as they stand.
QString LowerLatin(QString text) {
  for (QChar& character : text) {
    if (character >= u'A' && character <= u'Z') character = character.toLower();
  }
  return text;
}

Pension PensionOf(const QString& kind) {
  const QString text = Recoded(LowerLatin(kind));
  if (text.contains("izdienas pensija")) return Pension::Service;
  if (text.contains("vecuma pensija")) return Pension::OldAge;
  if (text.contains("1. grupas invaliditāte")) return Pension::DisabilityGroup1;
  if (text.contains("2. grupas invaliditāte")) return Pension::DisabilityGroup2;
  if (text.contains("3. grupas invaliditāte")) return Pension::DisabilityGroup3;
  return Pension::None;
}

ExtraRelief ExtraReliefOf(const QString& kind) {
  static const std::map<QString, ExtraRelief> kKinds = {
      {"politiski represētā persona", ExtraRelief::Repressed},
      {"nacionālās  pretošanās kustības dalībnieks", ExtraRelief::NationalResistance},
      {"1. grupas invalīds", ExtraRelief::DisabledGroup1},
      {"2. grupas invalīds", ExtraRelief::DisabledGroup2},
      {"3. grupas invalīds", ExtraRelief::DisabledGroup3},
  };
  const auto found = kKinds.find(Recoded(LowerLatin(kind)));
  return found == kKinds.end() ? ExtraRelief::None : found->second;
}

// "[01.01.2023-31.12.2023]"
QString Bracketed(const Period& period) {
  return "[" + FormatDate(period.from) + "-" + FormatDate(period.to) + "]";
}

// The fields of a record or of a block, each of which it may give once.
enum Field : unsigned {
  kCode = 1,
  kNumber = 2,
  kFrom = 4,
  kUntil = 8,
  kName = 16,
  kKind = 32,
  kText = 64,
  kAmount = 128
};

// The values of one element block while its lines are read.
struct Block {
  // Between its opening line and its closing one, whoever the record is of: the dates there are
  // the block's, never the record's own.
  bool inside = false;
  // Read and written at its closing line; a dependant, a minimum or a rate only of whom the record
  // names before the block, and a block of nobody not at all.
  bool open = false;
  unsigned given = 0;  // Its fields read so far.
  QString from, until, text;
  Pension pension = Pension::None;
  ExtraRelief extra = ExtraRelief::None;
  double amount = 0;

  Period Dates(const QString& open_end = kNoEnd) const {
    return {StateFileDate(from), StateFileDate(until.isEmpty() ? open_end : until)};
  }
  void Clear() { *this = {}; }
};

class BookletReader {
 public:
  int Records() const { return records_; }
  const ClosedPayList& ClosedPay() const { return closed_pay_; }

  void Line(const ForeignLine& line) {
    if (IsTagLine(line, "<gigv>")) {
      if (!in_record_) ++record_number_;
      in_record_ = true;
      return;
    }
    if (IsTagLine(line, "</gigv>")) {
      if (in_record_ && has_code_) ++records_;
      WriteBooklet();
      EndRecord();
      return;
    }
    if (!in_record_) return;
    if (HoldsElement(line, "pers_kods")) {
      Given(given_, kCode, "pers_kods");
      code_ = ElementValue(line, "pers_kods");
      if (!code_.isEmpty()) has_code_ = true;
      employee_ = codes_.FindEmployeeByPersonalCode(code_);
      // Before his reliefs are looked up: two imports of one file at once must not both find
      // none and each enter them; and a run that has claimed him is waited for.
      if (employee_ > 0) status_ = Held(employee_);
    }
    if (HoldsElement(line, "numurs_reg")) {
      Given(given_, kNumber, "numurs_reg");
      number_ = ElementValue(line, "numurs_reg");
    }
    if (!AnyBlockOpen()) {
      if (HoldsElement(line, "datums_no")) {
        Given(given_, kFrom, "datums_no");
        from_ = ElementValue(line, "datums_no");
      }
      if (HoldsElement(line, "datums_lidz")) {
        Given(given_, kUntil, "datums_lidz");
        until_ = ElementValue(line, "datums_lidz");
      }
    }
    if (Framed(line, "apgadajamais", dependant_, /*needs_employee=*/true)) {
      WriteDependant();
    } else if (dependant_.open && HoldsElement(line, "vards_uzvards")) {
      Given(dependant_.given, kName, "vards_uzvards");
      dependant_.text = Recoded(ElementValue(line, "vards_uzvards"));
    }
    if (Framed(line, "pensija", pension_, false)) {
      WritePension();
    } else if (pension_.open && HoldsElement(line, "pens_veids")) {
      Given(pension_.given, kKind, "pens_veids");
      if (const Pension kind = PensionOf(ElementValue(line, "pens_veids")); kind != Pension::None) {
        pension_.pension = kind;
      }
    }
    if (Framed(line, "papildu_atvieglojums", extra_, false)) {
      WriteExtraRelief();
    } else if (extra_.open && HoldsElement(line, "spnos_veids")) {
      Given(extra_.given, kKind, "spnos_veids");
      if (const auto kind = ExtraReliefOf(ElementValue(line, "spnos_veids"));
          kind != ExtraRelief::None) {
        extra_.extra = kind;
      }
    }
    if (Framed(line, "prognozetais_mnm", minimum_, true)) {
      WriteMinimum();
    } else if (minimum_.open && HoldsElement(line, "summa")) {
      Given(minimum_.given, kAmount, "summa");
      const QString amount = ElementValue(line, "summa");
      // One longer than any amount is none, whatever its start reads as.
      const auto parsed =
          ForeignLine::IsLong(amount) ? std::nullopt : ParseNumber(amount.trimmed());
      if (!parsed) throw Error("Summa nav skaitlis: " + Quoted(amount));
      minimum_.amount = *parsed;
    }
    if (Framed(line, "pazime_progr_iin_likme", progressive_, true)) WriteProgressive();
    for (Block* block : {&minimum_, &progressive_}) {
      if (block->open && HoldsElement(line, "veids")) {
        Given(block->given, kText, "veids");
        block->text = Recoded(ElementValue(line, "veids"));
      }
    }
  }

  // The file's end, also within a record without its closing line: its blocks that closed were
  // written, and he is set back for them.
  void Finish() {
    EndRecord();
    WriteCards();
  }

 private:
  // A field given a second time in a record, or in a block, refuses the file: which of the two is
  // meant is nobody's guess, and a record that gives his code on each of its lines would look him
  // up on each.
  void Given(unsigned& given, Field field, const char* element) {
    if (given & field) {
      QString record = QString("Faila %1. grāmatiņas ierakstā").arg(record_number_);
      if (!code_.isEmpty()) record += " (personas kods " + Quoted(code_) + ")";
      throw RecordRefused(
          QString("%1 lauks <%2> ir norādīts vairāk nekā vienu reizi.").arg(record, element));
    }
    given |= field;
  }

  // His row is held until the import ends, so his status is his as it was held, or as this import
  // has made it: a file of his records in turn holds each once.
  CalculationStatus Held(int employee) {
    const auto [at, first] = held_.try_emplace(employee);
    if (first) at->second = HoldEmployeeForEntry(employee);
    return at->second;
  }

  // What was written for him is to be calculated again, unless his pay of the month is closed,
  // which the user is then told of.
  void EndRecord() {
    if (employee_ > 0 && touched_) {
      if (PayClosed(status_)) {
        closed_pay_.Add(employee_);
      } else if (status_ == CalculationStatus::Calculated) {
        SetBackToBeCalculated(employee_);
        held_[employee_] = CalculationStatus::NotCalculated;
      }
    }
    has_code_ = false;
    touched_ = false;
    given_ = 0;
    employee_ = 0;
    code_.clear();
    number_.clear();
    from_.clear();
    until_.clear();
    dependant_.Clear();
    pension_.Clear();
    extra_.Clear();
    minimum_.Clear();
    progressive_.Clear();
    in_record_ = false;
  }

  bool AnyBlockOpen() const {
    return dependant_.inside || pension_.inside || extra_.inside || minimum_.inside ||
           progressive_.inside;
  }

  // Opens the block at its opening line, reads its dates while it is open, and says whether this
  // is its closing line and it is to be written; a block of nobody is dropped.
  bool Framed(const ForeignLine& line, QByteArrayView element, Block& block, bool needs_employee) {
    if (IsTagLine(line, element, Tag::Opening)) {
      block.inside = true;
      if (!needs_employee || employee_ > 0) block.open = true;
      return false;
    }
    if (IsTagLine(line, element, Tag::Closing)) {
      const bool write = block.open && employee_ > 0;
      if (!write) block.Clear();
      return write;
    }
    if (block.open) {
      if (HoldsElement(line, "datums_no")) {
        Given(block.given, kFrom, "datums_no");
        block.from = ElementValue(line, "datums_no");
      }
      if (HoldsElement(line, "datums_lidz")) {
        Given(block.given, kUntil, "datums_lidz");
        block.until = ElementValue(line, "datums_lidz");
      }
    }
    return false;
  }

  // The marks are set, and never taken off, so that all of a file's marks on his card are one
  // write of it at the end.
  void SetCard(const Params& marks) {
    touched_ = true;
    Params& card = cards_changed_[employee_];
    for (const Param& mark : marks) {
      const auto same =
          std::ranges::find_if(card, [&](const Param& p) { return p.name == mark.name; });
      if (same == card.end()) card.push_back(mark);
    }
  }

  void WriteBooklet() {
    if (employee_ <= 0) return;
    cards_.Check("GR_KODS", number_,
                 "Algas nodokļu grāmatiņas (personas kods " + Quoted(code_) + ") numurs");
    const Period valid{StateFileDate(from_), StateFileDate(until_.isEmpty() ? kNoEnd : until_)};
    // His last record's booklet is the one his card keeps.
    SetCard({});
    Params& card = cards_changed_[employee_];
    std::erase_if(card, [](const Param& p) {
      return p.name == "GR_KODS" || p.name == "IESN_GRAM" || p.name == "IZB_GRAM";
    });
    card.insert(card.end(),
                {{"GR_KODS", number_}, {"IESN_GRAM", valid.from}, {"IZB_GRAM", valid.to}});
    if (valid.Overlaps({OpenMonth(), OpenMonthEnd()})) SetCard({{"STATUS", "G"}});
  }

  // Each card changed, written once: a card written at each of his records and blocks, in one
  // transaction, leaves a version of its row for each, and the engine writes their pages one by
  // one: 50,000 records of a thousand employees spent most of their time waiting for the disk.
  void WriteCards() {
    for (const auto& [employee, card] : cards_changed_) Db().Update("N_KADRI", employee, card);
    cards_changed_.clear();
  }

  void WriteDependant() {
    const Period period = dependant_.Dates();
    const QString prefix = "Apgādājamais: " + dependant_.text + ". [";
    Upsert(period, {.markers = {{"KODS", 1}},
                    // A dependant without a name is told from no other: he is entered as new.
                    .text_prefix = dependant_.text.isEmpty() ? QString("") : prefix,
                    .text = prefix + Bracketed(period).mid(1),
                    .updates_text = true});
    dependant_.Clear();
  }

  void WriteDisabilityWithPension(int group, const Period& period) {
    Upsert(period, {.markers = {{"YESNO1", "T"}, {"KODS1", group}},
                    .text = "Invalīds; Saņem pensiju. " + Bracketed(period),
                    .also_inserted = {{"YESNO2", "T"}},
                    .also_updated = {{"YESNO2", "T"}}});
  }

  void WritePension() {
    switch (pension_.pension) {
      case Pension::None:
        break;
      case Pension::OldAge:
        SetCard({{"PENSIONARS", "T"}, {"IR_NEAPL_MIN", 0}});
        break;
      case Pension::Service:
        SetCard({{"PENSIONARS_IZD", "T"}, {"IR_NEAPL_MIN", 0}});
        break;
      case Pension::DisabilityGroup1:
      case Pension::DisabilityGroup2:
      case Pension::DisabilityGroup3: {
        const int code = static_cast<int>(pension_.pension);
        SetCard({{code == 5 ? "INVALIDS3" : "INVALIDS", 1}, {"IR_NEAPL_MIN", 0}});
        WriteDisabilityWithPension(DisabilityGroup(code), pension_.Dates());
        break;
      }
    }
    pension_.Clear();
  }

  void WriteDisability(int group, const Period& period) {
    Upsert(period, {.markers = {{"YESNO1", "T"}, {"KODS1", group}},
                    .text = "Invalīds. " + Bracketed(period)});
  }

  // The disability relief covers only what no disability pension of his group covers already.
  void WriteDisabilityAroundPensions(int group, Period period) {
    for (const Row& pension : ReliefsOverlapping(
             employee_, period, {{"YESNO1", "T"}, {"YESNO2", "T"}, {"KODS1", group}})) {
      const Period covered = {pension.Date("DAT_S"), pension.Date("DAT_B")};
      if (covered.from > period.from)
        WriteDisability(group, {period.from, covered.from.addDays(-1)});
      if (period.to <= covered.to) return;
      period.from = covered.to.addDays(1);
    }
    WriteDisability(group, period);
  }

  void WriteExtraRelief() {
    switch (extra_.extra) {
      case ExtraRelief::None:
        break;
      case ExtraRelief::Repressed:
        Upsert(extra_.Dates(), {.markers = {{"YESNO", "T"}},
                                .text = "Pol.represēts. " + Bracketed(extra_.Dates())});
        break;
      case ExtraRelief::NationalResistance:
        Upsert(extra_.Dates(),
               {.markers = {{"YESNO3", "T"}},
                .text = "Nacionālās pretošanās kustības dalībnieks. " + Bracketed(extra_.Dates())});
        break;
      case ExtraRelief::DisabledGroup1:
      case ExtraRelief::DisabledGroup2:
      case ExtraRelief::DisabledGroup3: {
        const int code = static_cast<int>(extra_.extra);
        SetCard({{code == 5 ? "INVALIDS3" : "INVALIDS", 1}});
        WriteDisabilityAroundPensions(DisabilityGroup(code), extra_.Dates());
        break;
      }
    }
    extra_.Clear();
  }

  void WriteMinimum() {
    Upsert(minimum_.Dates(), {.markers = {{"YESNO4", "T"}},
                              .text = minimum_.text,
                              .also_inserted = {{"NEAPL_MIN", minimum_.amount}},
                              .also_updated = {{"NEAPL_MIN", minimum_.amount}},
                              .updates_text = true});
    minimum_.Clear();
  }

  void WriteProgressive() {
    Upsert(progressive_.Dates(), {.markers = {{"YESNO5", "T"}},
                                  .text = progressive_.text,
                                  .also_inserted = {{"NEAPL_MIN", QVariant()}},
                                  .also_updated = {{"NEAPL_MIN", QVariant()}},
                                  .updates_text = true});
    progressive_.Clear();
  }

  // Each relief written for him.
  void Upsert(const Period& period, const Relief& relief) {
    touched_ = true;
    reliefs_.Upsert(employee_, period, relief);
  }

  PersonalCodeIndex codes_;
  const ColumnLengths cards_{"N_KADRI"};
  ReliefWriter reliefs_;
  ClosedPayList closed_pay_;
  std::unordered_map<int, CalculationStatus> held_;
  std::map<int, Params> cards_changed_;  // What the file sets on each card, by employee.
  bool in_record_ = false;
  int record_number_ = 0;  // Of the record in hand, counted from 1 in the file.
  unsigned given_ = 0;     // The record's own fields read so far.
  // Whether the record in hand named a person, and how many records have.
  bool has_code_ = false;
  int records_ = 0;
  int employee_ = 0;
  // His status as his row was held, and whether anything of his was written for the record.
  CalculationStatus status_ = CalculationStatus::NotCalculated;
  bool touched_ = false;
  QString code_, number_, from_, until_;
  Block dependant_, pension_, extra_, minimum_, progressive_;
};

}  // namespace

BookletImportResult ImportTaxBooklets(const QByteArray& file, QDate entered_for) {
  RefuseLongRecords(file, "<gigv>", "</gigv>", "grāmatiņas ierakstā");
  // The month is held before anything is read under it, in a transaction of its own.
  Db().Commit();
  UnitOfWork work;
  HoldMonthForEntry(entered_for);
  BookletReader reader;
  ForeignText(file).ForEachLine([&](const ForeignLine& line) { reader.Line(line); });
  reader.Finish();
  work.Commit();
  RereadCalculationRows();
  return {.records = reader.Records(), .closed_pay = reader.ClosedPay()};
}

}  // namespace meldrux

#include "import/booklet_import.h"

#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "import/relief_upsert.h"
#include "import/row_lock.h"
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

// The values of one element block while its lines are read.
struct Block {
  bool open = false;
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

  void Line(const ForeignLine& line) {
    if (IsTagLine(line, "<gigv>")) {
      in_record_ = true;
      return;
    }
    if (IsTagLine(line, "</gigv>")) {
      if (in_record_ && has_code_) ++records_;
      WriteBooklet();
      has_code_ = false;
      employee_ = 0;
      number_.clear();
      from_.clear();
      until_.clear();
      dependant_.Clear();
      pension_.Clear();
      extra_.Clear();
      minimum_.Clear();
      progressive_.Clear();
      in_record_ = false;
      return;
    }
    if (!in_record_) return;
    if (HoldsElement(line, "pers_kods")) {
      const QString code = ElementValue(line, "pers_kods");
      if (!code.isEmpty()) has_code_ = true;
      employee_ = codes_.FindEmployeeByPersonalCode(code);
      // Before his reliefs are looked up: two imports of one file at once must not both find
      // none and each enter them.
      if (employee_ > 0) HoldEmployee(employee_);
    }
    if (HoldsElement(line, "numurs_reg")) number_ = ElementValue(line, "numurs_reg");
    if (!AnyBlockOpen()) {
      if (HoldsElement(line, "datums_no")) from_ = ElementValue(line, "datums_no");
      if (HoldsElement(line, "datums_lidz")) until_ = ElementValue(line, "datums_lidz");
    }
    if (Framed(line, "apgadajamais", dependant_, /*needs_employee=*/true)) {
      WriteDependant();
    } else if (dependant_.open && HoldsElement(line, "vards_uzvards")) {
      dependant_.text = Recoded(ElementValue(line, "vards_uzvards"));
    }
    if (Framed(line, "pensija", pension_, false)) {
      WritePension();
    } else if (pension_.open && HoldsElement(line, "pens_veids")) {
      if (const Pension kind = PensionOf(ElementValue(line, "pens_veids")); kind != Pension::None) {
        pension_.pension = kind;
      }
    }
    if (Framed(line, "papildu_atvieglojums", extra_, false)) {
      WriteExtraRelief();
    } else if (extra_.open && HoldsElement(line, "spnos_veids")) {
      if (const auto kind = ExtraReliefOf(ElementValue(line, "spnos_veids"));
          kind != ExtraRelief::None) {
        extra_.extra = kind;
      }
    }
    if (Framed(line, "prognozetais_mnm", minimum_, true)) {
      WriteMinimum();
    } else if (minimum_.open && HoldsElement(line, "summa")) {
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
        block->text = Recoded(ElementValue(line, "veids"));
      }
    }
  }

 private:
  bool AnyBlockOpen() const {
    return dependant_.open || pension_.open || extra_.open || minimum_.open || progressive_.open;
  }

  // Opens the block at its opening line, reads its dates while it is open, and says whether this
  // is its closing line and it is to be written; a block of nobody is dropped.
  bool Framed(const ForeignLine& line, QByteArrayView element, Block& block, bool needs_employee) {
    if (IsTagLine(line, "<" + element.toByteArray() + ">")) {
      if (!needs_employee || employee_ > 0) block.open = true;
      return false;
    }
    if (IsTagLine(line, "</" + element.toByteArray() + ">")) {
      const bool write = block.open && employee_ > 0;
      if (!write) block.Clear();
      return write;
    }
    if (block.open) {
      if (HoldsElement(line, "datums_no")) block.from = ElementValue(line, "datums_no");
      if (HoldsElement(line, "datums_lidz")) block.until = ElementValue(line, "datums_lidz");
    }
    return false;
  }

  void SetCard(const QString& assignments) {
    SetBackToBeCalculated(employee_);
    Db().Execute("UPDATE n_kadri SET " + assignments + " WHERE isn = :isn", {{"isn", employee_}});
  }

  void WriteBooklet() {
    if (employee_ <= 0) return;
    SetBackToBeCalculated(employee_);
    const Period valid{StateFileDate(from_), StateFileDate(until_.isEmpty() ? kNoEnd : until_)};
    Db().Execute(
        "UPDATE n_kadri SET gr_kods = :number, iesn_gram = :from, izb_gram = :until "
        "WHERE isn = :isn",
        {{"number", number_}, {"from", valid.from}, {"until", valid.to}, {"isn", employee_}});
    if (valid.Overlaps({OpenMonth(), OpenMonthEnd()})) SetCard("status = 'G'");
  }

  void WriteDependant() {
    const Period period = dependant_.Dates();
    const QString prefix = "Apgādājamais: " + dependant_.text + ". [";
    reliefs_.Upsert(employee_, period,
                    {.markers = {{"KODS", 1}},
                     // A dependant without a name is told from no other: he is entered as new.
                     .text_prefix = dependant_.text.isEmpty() ? QString("") : prefix,
                     .text = prefix + Bracketed(period).mid(1),
                     .updates_text = true});
    dependant_.Clear();
  }

  void WriteDisabilityWithPension(int group, const Period& period) {
    reliefs_.Upsert(employee_, period,
                    {.markers = {{"YESNO1", "T"}, {"KODS1", group}},
                     .text = "Invalīds; Saņem pensiju. " + Bracketed(period),
                     .also_inserted = {{"YESNO2", "T"}},
                     .also_updated = {{"YESNO2", "T"}}});
  }

  void WritePension() {
    switch (pension_.pension) {
      case Pension::None:
        break;
      case Pension::OldAge:
        SetCard("pensionars = 'T', ir_neapl_min = 0");
        break;
      case Pension::Service:
        SetCard("pensionars_izd = 'T', ir_neapl_min = 0");
        break;
      case Pension::DisabilityGroup1:
      case Pension::DisabilityGroup2:
      case Pension::DisabilityGroup3: {
        const int code = static_cast<int>(pension_.pension);
        SetCard(code == 5 ? "invalids3 = 1, ir_neapl_min = 0" : "invalids = 1, ir_neapl_min = 0");
        WriteDisabilityWithPension(DisabilityGroup(code), pension_.Dates());
        break;
      }
    }
    pension_.Clear();
  }

  void WriteDisability(int group, const Period& period) {
    reliefs_.Upsert(
        employee_, period,
        {.markers = {{"YESNO1", "T"}, {"KODS1", group}}, .text = "Invalīds. " + Bracketed(period)});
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
        reliefs_.Upsert(
            employee_, extra_.Dates(),
            {.markers = {{"YESNO", "T"}}, .text = "Pol.represēts. " + Bracketed(extra_.Dates())});
        break;
      case ExtraRelief::NationalResistance:
        reliefs_.Upsert(
            employee_, extra_.Dates(),
            {.markers = {{"YESNO3", "T"}},
             .text = "Nacionālās pretošanās kustības dalībnieks. " + Bracketed(extra_.Dates())});
        break;
      case ExtraRelief::DisabledGroup1:
      case ExtraRelief::DisabledGroup2:
      case ExtraRelief::DisabledGroup3: {
        const int code = static_cast<int>(extra_.extra);
        SetCard(code == 5 ? "invalids3 = 1" : "invalids = 1");
        WriteDisabilityAroundPensions(DisabilityGroup(code), extra_.Dates());
        break;
      }
    }
    extra_.Clear();
  }

  void WriteMinimum() {
    reliefs_.Upsert(employee_, minimum_.Dates(),
                    {.markers = {{"YESNO4", "T"}},
                     .text = minimum_.text,
                     .also_inserted = {{"NEAPL_MIN", minimum_.amount}},
                     .also_updated = {{"NEAPL_MIN", minimum_.amount}},
                     .updates_text = true});
    minimum_.Clear();
  }

  void WriteProgressive() {
    reliefs_.Upsert(employee_, progressive_.Dates(),
                    {.markers = {{"YESNO5", "T"}},
                     .text = progressive_.text,
                     .also_inserted = {{"NEAPL_MIN", QVariant()}},
                     .also_updated = {{"NEAPL_MIN", QVariant()}},
                     .updates_text = true});
    progressive_.Clear();
  }

  PersonalCodeIndex codes_;
  ReliefWriter reliefs_;
  bool in_record_ = false;
  // Whether the record in hand named a person, and how many records have.
  bool has_code_ = false;
  int records_ = 0;
  int employee_ = 0;
  QString number_, from_, until_;
  Block dependant_, pension_, extra_, minimum_, progressive_;
};

}  // namespace

int ImportTaxBooklets(const QByteArray& file) {
  UnitOfWork work;
  BookletReader reader;
  ForeignText(file).ForEachLine([&](const ForeignLine& line) { reader.Line(line); });
  work.Commit();
  RereadCalculationRows();
  return reader.Records();
}

}  // namespace meldrux

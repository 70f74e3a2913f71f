#include "personnel/template_filler.h"

#include <QHash>
#include <QTextDocument>

#include "core/amount_in_words.h"
#include "core/event_kind.h"
#include "core/months.h"
#include "core/worktime/day_string.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/formats/rtf.h"
#include "platform/host/clock.h"

namespace meldrux {
namespace {

constexpr char kUnknown[] = "???";

// The names a template may hold, as many as the runs of their own look a document may have, since
// each value is a piece of its own: a real template has some tens.
constexpr qsizetype kMostPlaceholders = kMostDocumentRuns;
// A filled document, as large as a document may be. A template that gives its own text again in
// each of many names would otherwise grow with their count times its size.
constexpr qsizetype kMostFilledBytes = qsizetype(kMostDocumentMegabytes) << 20;

Row OldestContract(const Row& values) {
  return Db().SelectOne(R"(
      SELECT FIRST 1 D.DOK_NR, D.DOK_DAT
      FROM A_DOK D
      JOIN N_PAVELE P ON P.ISN = D.ISPAVELE
      JOIN A_DOK_VEIDS V ON V.ISN = P.PAV_VEIDS
      WHERE D.ISKADRI = :ISKADRI AND V.CH_PIENEM2 = 1
      ORDER BY D.ISN)",
                        {{"ISKADRI", values.Int("KADRI_ISN")}});
}

QString VacationWorkingDays(const Row& values) {
  const Row event = Db().SelectOne(
      "SELECT DAT_S, DAT_B, TXT1, TXT1_MEN2 FROM A_IZM "
      "WHERE ISN = :ISN AND ISIM = :ISIM AND KODS1 = :KODS1",
      {{"ISN", values.Int("ISIZM")},
       {"ISIM", EventKind::Vacation},
       {"KODS1", VacationKind::Annual}});
  if (!event) return {};
  const DayString first_month(event.Text("TXT1"));
  if (first_month.IsEmpty()) return "0";

  const auto [first, last] = Period{event.Date("DAT_S"), event.Date("DAT_B")};
  const QDate month_end = MonthEnd(first);
  int days = CountWorkedDaysInPeriod(first_month, {first, std::min(last, month_end)});
  if (last > month_end) {
    days +=
        CountWorkedDaysInPeriod(DayString(event.Text("TXT1_MEN2")), {month_end.addDays(1), last});
  }
  return QString::number(days);
}

QString AgreementKind(const Row& values) {
  const QStringList kinds = {
      "Darba līgums", "Uzņēmuma līgums",
      "Autoratlīdzības līgums (izdevumu norma " + values.Text("AUT_IZD_NORMA") + " %)"};
  return kinds.value(values.Int("LIGUMA_VEIDS"), kUnknown);
}

QString AgreementTerm(const Row& values) {
  // A card on which no term was chosen holds 0.
  const QStringList terms = {"Uz nenoteiktu laiku", "Uz nenoteiktu laiku", "Uz noteiktu laiku",
                             "Uz noteikta darba izpildīšanas laiku", "Māceklis, praktikants"};
  return terms.value(values.Int("LIGUMA_TERMINS"), kUnknown);
}

QString ValueOf(const QString& name, const Row& values) {
  if (name == "LIGUMA_NR") return OldestContract(values).Text("DOK_NR");
  if (name == "LIGUMA_DATUMS") return OldestContract(values).Text("DOK_DAT");
  if (name == "VUDU_VARDIEM") return AmountInWords(values.Double("VUDU"), "EUR").trimmed();
  if (name == "ATVAL_DIENAS") return VacationWorkingDays(values);
  if (name == "LIGUMA_VEIDS") return AgreementKind(values);
  if (name == "LIGUMA_TERMINS") return AgreementTerm(values);
  if (name.toUpper() == "PAV_TEXT") return u' ' + RtfPlainText(values.Bytes(name));
  if (values.Has(name)) return u' ' + values.Text(name);
  if (name == "DATUMS") return u' ' + FormatDate(Today());
  return kUnknown;
}

QByteArray AsRtf(const QByteArray& text) {
  if (IsRtf(text) || text.isEmpty()) return text.trimmed();
  QTextDocument document;
  ReadRtf(text, document);
  return WriteRtf(document);
}

// Where a typed brace stands, or -1. It is stored after a backslash, and so is a typed backslash.
qsizetype FindTyped(const QByteArray& rtf, char brace, qsizetype from) {
  for (qsizetype at = rtf.indexOf('\\', from); at >= 0; at = rtf.indexOf('\\', at + 2)) {
    if (at + 1 < rtf.size() && rtf[at + 1] == brace) return at;
  }
  return -1;
}

}  // namespace

Row TemplateValuesOf(int document) {
  return Db().SelectOne(R"(
      SELECT ' ' || D.DOK_NR AS DOK_NR, D.DOK_DAT, D.DOK_DAT_NO AS DAT_NO,
             D.DOK_DAT_LIDZ AS DAT_LIDZ, D.DOK_PAR_NO, D.DOK_PAR_LIDZ, D.ISIZM,
             P.PAV_NOS AS DOK_NOS, P.PAV_NOS, P.PAV_TEXT,
             K.ISN AS KADRI_ISN, K.VARDS, K.UZVARDS, K.DZG, K.PER_KODS, K.PAS_NR, K.PAS_IZD,
             COALESCE(K.ADR_STREET, '') || ' ' || COALESCE(K.ADR_CITY, '') || ' ' ||
                 COALESCE(K.ADR_INDEX, '') AS ADRESE,
             K.TELEFONS, K.GR_KODS, K.GR_IZSN, K.VUDU, K.DAT_NO AS STRADA_NO, K.FIN_KODS,
             K.AGREEMENT_TYPE AS LIGUMA_VEIDS, K.AGREEMENT_TYPE2 AS LIGUMA_TERMINS,
             K.AUT_IZD_NORMA, K.BANK_KONTS AS BANKAS_KONTS, K.ISSPEC,
             N_AMATS.AMATS_NOS, N_AMATS.AMATS_KODS AS AMATA_KODS, N_STRV.STRV_NOS, N_DGR.DGR_NOS,
             N_IZGL.IZGL_NOS, N_AMATS.AMATS_NOS AS SPEC_NOS
      FROM A_DOK D
      JOIN N_PAVELE P ON P.ISN = D.ISPAVELE
      JOIN N_KADRI K ON K.ISN = D.ISKADRI
      JOIN N_STRV ON N_STRV.ISN = K.ISSTRV
      JOIN N_DGR ON N_DGR.ISN = K.ISDGR
      JOIN N_AMATS ON N_AMATS.ISN = K.ISAMATS
      LEFT JOIN N_IZGL ON N_IZGL.ISN = K.ISIZGL
      WHERE D.ISN = :ISN)",
                        {{"ISN", document}});
}

QByteArray FillTemplatePlaceholders(const QByteArray& template_text, const Row& values) {
  const QByteArray rtf = AsRtf(template_text);
  QByteArray filled;
  // Each name's value is found once a filling: a contract's number is a query, and the template's
  // own text is read whole, however many times the template names them.
  QHash<QString, QByteArray> found;
  qsizetype placeholders = 0;
  qsizetype copied = 0;
  for (qsizetype open; (open = FindTyped(rtf, '{', copied)) >= 0;) {
    if (++placeholders > kMostPlaceholders) {
      throw Error(
          QString("Dokumenta formā ir vairāk nekā %1 aizpildāmo lauku.").arg(kMostPlaceholders));
    }
    const qsizetype close = FindTyped(rtf, '}', open + 2);
    if (close < 0) throw Error("Dokumenta formā trūkst aizverošās figūriekavas.");
    const QString name =
        QString::fromLatin1(rtf.mid(open + 2, close - open - 2)).remove(u'\r').remove(u'\n');
    // The template's own text is named in any case.
    const QString key =
        name.compare(u"PAV_TEXT", Qt::CaseInsensitive) == 0 ? QString("PAV_TEXT") : name;
    auto value = found.find(key);
    if (value == found.end()) value = found.insert(key, EscapeRtf(ValueOf(name, values)));
    // In a group of its own, so that the value cannot run into a control word before it.
    filled += rtf.mid(copied, open - copied) + "{\\uc1 " + *value + '}';
    if (filled.size() > kMostFilledBytes) {
      throw Error(
          QString("Aizpildīts dokuments būtu lielāks par %1 MB.").arg(kMostFilledBytes >> 20));
    }
    copied = close + 2;
  }
  filled += rtf.mid(copied);
  // What no window would show is not stored: values can take the text past any bound of a
  // document, its characters or its lines.
  CheckRtf(filled);
  return filled;
}

}  // namespace meldrux

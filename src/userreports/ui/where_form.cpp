#include "userreports/ui/where_form.h"

#include "platform/db/sql_text.h"
#include "platform/host/clock.h"
#include "userreports/definition.h"
#include "userreports/free_data.h"
#include "userreports/query_builder.h"

namespace meldrux {
namespace {

constexpr int kFirstWithoutValue = 7;  // "IS NULL" and "IS NOT NULL" take none.

}  // namespace

TWhereForm::TWhereForm(QWidget* owner) : Dialog(owner, "WhereForm", "Nosacījuma veidotājs") {
  FieldStaticText = Named<QLabel>("FieldStaticText");
  FieldStaticText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  QFont bold = FieldStaticText->font();
  bold.setBold(true);
  FieldStaticText->setFont(bold);
  ExpressionComboBox = Named<QComboBox>("ExpressionComboBox");
  ExpressionComboBox->addItems(kOperators);
  ExpressionComboBox->setMaxVisibleItems(9);
  ExampleEdit = Named<QLineEdit>("ExampleEdit");
  ExampleEdit->setMinimumWidth(CharactersWide(this, 40));
  ExampleMaskEdit = Named<QLineEdit>("ExampleMaskEdit");
  ExampleDateTimePicker = Named<QDateEdit>("ExampleDateTimePicker");
  ExampleDateTimePicker->setCalendarPopup(true);
  ExampleDateTimePicker->setDisplayFormat("dd.MM.yyyy");
  ExampleDBLookupComboBox = Named<QComboBox>("ExampleDBLookupComboBox");
  ExampleDBLookupComboBox->setMaxVisibleItems(15);
  auto* editors =
      Panel(VBox({ExampleEdit, ExampleMaskEdit, ExampleDateTimePicker, ExampleDBLookupComboBox}));
  On(ExpressionComboBox, &QComboBox::currentIndexChanged, this, [this] { ShowEditor(); });
  SetBody(Group(" Nosacījums ", Form({{"Lauka nosaukums", FieldStaticText},
                                      {"Izteiksme", ExpressionComboBox},
                                      {"Piemērs", editors}})),
          {.accept = {.name = "OkBitBtn", .text = "OK"},
           .cancel = {.name = "CancelBitBtn", .text = "Atcelt"}});
  SetFieldType({});
}

void TWhereForm::SetFieldName(const QString& name) { FieldStaticText->setText(name); }

void TWhereForm::SetFieldType(const QString& type) {
  FieldType = type;
  for (QWidget* editor : std::initializer_list<QWidget*>{
           ExampleEdit, ExampleMaskEdit, ExampleDateTimePicker, ExampleDBLookupComboBox}) {
    editor->hide();
  }
  ExampleControl = nullptr;
  if (type == "C") {
    ExampleEdit->clear();
    ExampleControl = ExampleEdit;
  } else if (type == "N") {
    ExampleMaskEdit->clear();
    ExampleControl = ExampleMaskEdit;
  } else if (type == "D") {
    ExampleDateTimePicker->setDate(Today());
    ExampleControl = ExampleDateTimePicker;
  } else if (type == "L") {
    TFreeData& free = FreeData();
    bool is_number = false;
    const int related =
        free.GetFieldValue("N_FIELDS", "ISRELTABLE", FieldIsn).trimmed().toInt(&is_number);
    if (!is_number) throw Error("Saistītā tabula nav norādīta katalogā.");
    const QString table = free.GetFieldValue("N_TABLES", "TAB_NAME", related).trimmed();
    const QString naming = free.GetFieldValue("N_TABLES", "TAB_NOS_FIELD", related).trimmed();
    Database& reports = free.Reports();
    const Result rows = reports.RunSelect(QString("SELECT ISN, %1 AS LIST_FIELD FROM %2 ORDER BY 2")
                                              .arg(CheckedName(naming), CheckedName(table)));
    reports.Rollback();
    ExampleDBLookupComboBox->clear();
    for (const Row& row : rows.rows) {
      ExampleDBLookupComboBox->addItem(ValueText(row.Value("LIST_FIELD")), row.Int("ISN"));
    }
    ExampleDBLookupComboBox->setCurrentIndex(-1);
    ExampleControl = ExampleDBLookupComboBox;
  }
  ShowEditor();
}

void TWhereForm::SetExpression(const QString& expression) {
  if (expression.isEmpty()) return;
  const int at = ExpressionComboBox->findText(expression);
  if (at >= 0) ExpressionComboBox->setCurrentIndex(at);
}

void TWhereForm::SetExample(const QString& value) {
  if (FieldType == "C") {
    ExampleEdit->setText(value);
  } else if (FieldType == "N") {
    ExampleMaskEdit->setText(value);
  } else if (FieldType == "D") {
    // Read as the run reads it, so that a date stored with another mark is not lost on editing.
    const QDate date = ConditionDate(value);
    ExampleDateTimePicker->setDate(value.isEmpty() || !date.isValid() ? Today() : date);
  } else if (FieldType == "L") {
    ExampleDBLookupComboBox->setCurrentIndex(-1);
    bool is_number = false;
    const int key = value.section(u' ', 0, 0).toInt(&is_number);
    if (is_number && value.contains(u' ')) {
      ExampleDBLookupComboBox->setCurrentIndex(ExampleDBLookupComboBox->findData(key));
    }
  }
}

QString TWhereForm::GetExample() const {
  if (ExpressionComboBox->currentIndex() >= kFirstWithoutValue) return {};
  if (FieldType == "C") return ExampleEdit->text().trimmed();
  if (FieldType == "N") return ExampleMaskEdit->text().trimmed();
  if (FieldType == "D") return ExampleDateTimePicker->date().toString("dd.MM.yyyy");
  if (FieldType == "L") {
    if (ExampleDBLookupComboBox->currentIndex() < 0) return "0 [???]";
    return QString("%1  [%2]")
        .arg(ExampleDBLookupComboBox->currentData().toInt())
        .arg(ExampleDBLookupComboBox->currentText().trimmed());
  }
  return {};
}

void TWhereForm::ShowEditor() {
  if (ExampleControl) {
    ExampleControl->setVisible(ExpressionComboBox->currentIndex() < kFirstWithoutValue);
  }
}

TWhereForm* CheckWhereForm(QWidget* owner) { return SingleWindow<TWhereForm>(owner); }

}  // namespace meldrux

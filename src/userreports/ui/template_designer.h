#pragma once

#include <QGraphicsView>
#include <QPointer>

#include "platform/printing/printout.h"
#include "platform/widgets/window.h"
#include "userreports/report_template.h"
#include "userreports/ui/template_printout.h"

class QComboBox;
class QDoubleSpinBox;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace meldrux {

class PreviewWindow;

struct TemplateField {
  QString field;
  QString title;
  bool number = false;
};

// The wizard of a new template: which fields, with which totals, the title and the paper's way.
// None when the user cancels.
std::optional<ReportTemplate> AskTemplateLayout(QWidget* owner, const QString& title,
                                                const std::vector<TemplateField>& fields);

// The template's bands and their elements on a canvas, to add, delete, move and size, with the
// chosen element's text or expression, field, font, alignment, number format and condition; page
// header, group levels and data blocks are added, removed and reordered, each with its own
// settings. Accepting keeps the changes; closing a changed template asks whether to keep them.
class TemplateDesigner : public Window {
 public:
  TemplateDesigner(QWidget* owner, const QString& title, ReportTemplate layout,
                   std::vector<TemplateField> fields, Rows rows);
  ~TemplateDesigner() override;

  const ReportTemplate& Layout() const { return layout_; }
  QGraphicsScene& Scene() { return scene_; }
  // The chosen element, or none.
  TemplateElement* Chosen();
  void Choose(BandKind band, int element);
  void Choose(BandSlot band, int element);
  void AddElement(ElementKind kind);

  void done(int result) override;

 private:
  class ElementItem;

  void Draw();
  // The band list anew, keeping `current` chosen.
  void ListBands(BandSlot current);
  BandSlot CurrentBand() const;
  void ShowChosen();
  void TakeProperties();
  void TakeBandProperties();
  void DeleteChosen();
  void AddBand(BandKind kind);
  void RemoveBand();
  void MoveBand(int step);
  void Preview();
  // False, after saying what is wrong and where, when the text is no expression.
  bool Parses(const QString& text);
  void Save();

  ReportTemplate layout_;
  ReportTemplate opened_;
  std::vector<TemplateField> fields_;
  Rows rows_;
  QString title_;
  QGraphicsScene scene_;
  QGraphicsView* canvas_;
  std::vector<BandSlot> band_slots_;
  std::vector<double> band_tops_;
  std::optional<std::pair<int, int>> chosen_;  // The band's place among band_slots_, the element's.
  QComboBox* band_;
  QLineEdit* band_condition_;
  QComboBox* group_field_;
  QCheckBox* new_page_;
  QLineEdit* block_name_;
  QComboBox* block_place_;
  QPlainTextEdit* block_sql_;
  QLineEdit* text_;
  QComboBox* field_;
  QDoubleSpinBox* size_;
  QCheckBox* bold_;
  QComboBox* align_;
  QLineEdit* format_;
  QLineEdit* condition_;
  QDoubleSpinBox *x_, *y_, *width_, *height_, *band_height_;
  QCheckBox* landscape_;
  bool showing_ = false;
  QPointer<PreviewWindow> preview_;
};

}  // namespace meldrux

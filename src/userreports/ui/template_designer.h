#pragma once

#include <QGraphicsView>
#include <QPointer>

#include "platform/printing/printout.h"
#include "platform/widgets/window.h"
#include "userreports/report_template.h"

class QComboBox;
class QDoubleSpinBox;
class QCheckBox;
class QLineEdit;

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

// The rows printed through the template.
Printout TemplatePrintout(const ReportTemplate& layout, const Rows& rows, const QString& title);
// Beside its owner, maximised.
PreviewWindow* ShowTemplatePreview(QWidget* owner, const ReportTemplate& layout, const Rows& rows,
                                   const QString& title);

// The template's bands and their elements on a canvas, to add, delete, move and size, with the
// chosen element's text, field, font, alignment and number format. Accepting keeps the changes.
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
  void AddElement(ElementKind kind);

 private:
  class ElementItem;

  void Draw();
  void ShowChosen();
  void TakeProperties();
  void DeleteChosen();
  void Preview();

  ReportTemplate layout_;
  std::vector<TemplateField> fields_;
  Rows rows_;
  QString title_;
  QGraphicsScene scene_;
  QGraphicsView* canvas_;
  std::vector<double> band_tops_;
  std::optional<std::pair<int, int>> chosen_;
  QComboBox* band_;
  QLineEdit* text_;
  QComboBox* field_;
  QDoubleSpinBox* size_;
  QCheckBox* bold_;
  QComboBox* align_;
  QLineEdit* format_;
  QDoubleSpinBox *x_, *y_, *width_, *height_, *band_height_;
  QCheckBox* landscape_;
  bool showing_ = false;
  QPointer<PreviewWindow> preview_;
};

}  // namespace meldrux

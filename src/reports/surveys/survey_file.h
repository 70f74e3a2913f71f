#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/formats/xml_writer.h"

namespace meldrux {

// The statistics bureau takes each survey of a period as one XML document: who answers, which
// survey and period, and a list of cells of the paper form, each by its row and column.
class SurveyFile {
 public:
  enum class Survey { PayStructure, Labour };

  // The quarter of the labour survey; the pay-structure survey is yearly.
  SurveyFile(Survey survey, const QString& year, std::optional<int> quarter = std::nullopt);

  void Cell(const QString& row, int column, const QString& value, const QString& code = {});
  void Cell(const QString& row, int column, int value) {
    Cell(row, column, QString::number(value));
  }

  // The whole document.
  QByteArray Bytes();

  static QString Code(Survey survey);
  // The name that the save dialog proposes: the survey's code and today's year.
  static QString ProposedName(Survey survey);
  // Where the bureau keeps its schema; a setting, since the bureau may move it.
  static QString SchemaNamespace();

 private:
  void WriteRespondent();

  Survey survey_;
  XmlWriter xml_;
};

}  // namespace meldrux

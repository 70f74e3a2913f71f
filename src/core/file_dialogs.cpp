#include "core/file_dialogs.h"

namespace meldrux {

QString OpenDialog(OpenFilter filter, const QString& start) {
  return ChooseFileToOpen(
      {.title = "Izvēlēties failu",
       .path = start,
       .filters = {"All files (*.*)|*.*",
                   "InterBase / Firebird datu bāze (*.gdb, *.fdb)|*.gdb;*.fdb",
                   "Text files (*.txt)|*.txt", "EXE files (*.exe)|*.exe", "ARJ files (*.arj)|*.arj",
                   "DBF files (*.dbf)|*.dbf", "CSV files (*.csv)|*.csv", "XML files (*.xml)|*.xml",
                   "XLS files (*.xls)|*.xls", "XLSX files (*.xls)|*.xlsx"},
       .filter = static_cast<int>(filter)});
}

QString SaveDialog(SaveFilter filter, const QString& start) {
  return ChooseFileToSave(
      {.title = "Saglabājamā faila nosaukums",
       .path = start,
       .filters = {"All files (*.*)|*.*", "DBF files|*.dbf", "Text files (*.txt)|*.txt",
                   "ARJ Files (*.arj)|*.arj", "XML Files (*.xml)|*.xml", "CSV Files (*.csv)|*.csv",
                   "ZIP Files (*.zip)|*.zip"},
       .filter = static_cast<int>(filter)});
}

QString OpenPictureDialog(const QString& start) {
  return ChooseFileToOpen(
      {.path = start, .filters = {"Bitmap faili (*.bmp)|*.bmp", "Visi faili|*.*"}});
}

}  // namespace meldrux

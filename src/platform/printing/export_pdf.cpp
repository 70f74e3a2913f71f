#include <QBuffer>
#include <QPdfWriter>

#define POINTERHOLDER_TRANSITION 4  // libqpdf's interface with standard smart pointers
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "platform/printing/exports.h"
#include "platform/printing/page_painter.h"

namespace meldrux::print {
namespace {

QByteArray Uncompressed(const QByteArray& pdf) {
  QPDF document;
  document.setSuppressWarnings(true);
  document.processMemoryFile("printout", pdf.constData(), pdf.size());
  QPDFWriter writer(document);
  writer.setOutputMemory();
  writer.setStreamDataMode(qpdf_s_uncompress);
  writer.write();
  const auto written = writer.getBufferSharedPointer();
  return {reinterpret_cast<const char*>(written->getBuffer()), qsizetype(written->getSize())};
}

}  // namespace

QByteArray PdfOf(const QString& title, const Pages& pages) {
  std::vector<const Page*> all;
  for (const Page& page : pages) all.push_back(&page);

  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setTitle(title);
  writer.setCreator(QCoreApplication::applicationName());
  PaintPages(writer, all);
  return Uncompressed(buffer.data());
}

}  // namespace meldrux::print

#include "platform/printing/style.h"

namespace meldrux::print {

double AlignedOffset(double spare, Align align) {
  return align == Align::Left ? 0 : align == Align::Centre ? spare / 2 : spare;
}

double AlignedOffset(double spare, VerticalAlign align) {
  return align == VerticalAlign::Top ? 0 : align == VerticalAlign::Middle ? spare / 2 : spare;
}

Look Look::Within(const Look& outer) const {
  Look result = outer;
  if (family) result.family = family;
  if (size) result.size = size;
  if (bold) result.bold = bold;
  if (italic) result.italic = italic;
  if (underline) result.underline = underline;
  if (colour) result.colour = colour;
  if (align) result.align = align;
  if (vertical_align) result.vertical_align = vertical_align;
  if (wrap) result.wrap = wrap;
  if (mask) result.mask = mask;
  if (blank_zero) result.blank_zero = blank_zero;
  return result;
}

}  // namespace meldrux::print

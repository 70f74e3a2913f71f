#pragma once

#include <QByteArray>
#include <QSize>

namespace meldrux {

// A photo of `size` pixels as a camera saves it: a JPEG of soft colours with some grain.
QByteArray CameraPhoto(QSize size);

// The same written progressively, in scans of ever finer detail, as some cameras and programs do.
QByteArray ProgressivePhoto(QSize size);

// A JPEG of a few pixels whose header claims `claimed`, as no camera writes one: a reader that
// believed it before decoding would allocate for all of them. It names quantization tables it does
// not hold, so that it cannot be decoded at all: what it is refused for was told from the header.
QByteArray PhotoClaiming(QSize claimed, const QByteArray& photo = CameraPhoto({16, 16}));

}  // namespace meldrux

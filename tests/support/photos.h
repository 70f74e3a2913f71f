#pragma once

#include <QByteArray>
#include <QSize>

namespace meldrux {

// A photo of `size` pixels as a camera saves it: a JPEG of soft colours with some grain.
QByteArray CameraPhoto(QSize size);

// A JPEG of a few pixels whose header claims `claimed`, as no camera writes one: a reader that
// believed it before decoding would allocate for all of them.
QByteArray PhotoClaiming(QSize claimed);

}  // namespace meldrux

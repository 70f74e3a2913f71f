#pragma once

namespace meldrux {

// Brings the database into the shape that the program expects. Runs at every start, and writes
// nothing once all is in shape. A step that fails is undone, and the later ones do not run.
void parbaudSakIer();

}  // namespace meldrux

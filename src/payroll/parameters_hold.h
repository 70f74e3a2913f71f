#pragma once

// For what writes the month's status outside a calculation or a closing: it writes only with the
// parameters row in its own hands, and never while another user's calculation of the month runs,
// whose end counts the status anew.

namespace meldrux {

// Within the present transaction, which must be new: holds the parameters row until the
// transaction ends and gives true. Gives false when another user holds the row or is calculating
// the month; the row is then not to be written, and the transaction is to be ended.
bool HoldMonthIfFree();

}  // namespace meldrux

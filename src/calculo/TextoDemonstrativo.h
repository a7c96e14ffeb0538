#pragma once

// The column titles of the month lines that the civil and savings statements print alike.

#include <QString>

namespace quintara {

// A month line: 10 blanks, the date (10), two blanks, the history (22), the amount and the running amount in 18
// places each, separated by a blank.
QString CabecalhoColunasDemonstrativo();

} // namespace quintara

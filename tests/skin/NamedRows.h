// Rows of the table-driven skin tests print as their names in failures.
#pragma once

#include <ostream>

namespace skintest {

template <class Row>
    requires requires(const Row& row) { row.name; }
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

} // namespace skintest

// Found by argument-dependent lookup for rows declared in a test's own namespace.
#define SKINTEST_NAMED_ROWS using skintest::PrintTo

#pragma once
// The eleven operators. Each one looks at the forms of its two operands in a fixed order
// and takes the first rule that applies.

#include "platform/regional/RegionalSettings.h"

#include <QString>

// Op is the operator code of the prepared formula ("+", "-", "*", "/", "=", "!", "<", ">",
// "@", "#", "?"). Raises EIncompatibleTypesError and EDivisionByZeroError.
QString ApplyOperator(QChar op, const QString& left, const QString& right, const RegionalSettings& rs);

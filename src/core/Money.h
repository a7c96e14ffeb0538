#pragma once

// Money rounding and the power routine of the calculations.
//
// Amounts live in double; the steps to cents are taken in long double (the x87 80-bit type on x86-64), so that
// x * 100 of any double amount is exact and the small constants below only absorb representation error.

namespace quintara {

// Rounds half up to cents: Int(x * 100 + 0.500000001) / 100, Int truncating toward zero.
// A negative amount rounds its absolute value and keeps the sign (-1.236 gives -1.24, -0.005 gives -0.01), so that
// deductions and credits round the same way as debts.
double Arredonda(double x);

// Cuts to cents: Int(x * 100 + 0.0000001) / 100 (2.999 gives 2.99, 0.29 stays 0.29).
// A negative amount cuts its absolute value and keeps the sign, so that -3.00 stays -3.00.
double Corta(double x);

// base ^ exponent in 80-bit precision. An integral exponent of absolute value up to 2147483647 is computed by
// repeated squaring (exponent 0 gives 1, a negative exponent the reciprocal); any other exponent as
// 2 ^ (exponent * log2(base)); base 0 then gives 0.
long double ExtendedPower(long double base, long double exponent);

} // namespace quintara

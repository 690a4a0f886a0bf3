#pragma once
// Every window opener of the register back empty, as a test program starts:
// for a test that filled them (by RiempiAperture or by hand), so the classes
// after it in one run find them as they were.

namespace zoqtest {

void SvuotaAperture();

}  // namespace zoqtest

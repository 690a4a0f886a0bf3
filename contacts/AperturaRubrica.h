#pragma once
// Fills, at start-up, the window slots of the address book, the dialer, the
// currency converter and the investment returns (register/Aperture.h),
// which the Tools menu, the toolbar and the address book's dial buttons
// reach.

void RiempiApertureRubrica();

// The two typefaces of the window program.
#pragma once

#include <QFont>

// The window font: "MS Sans Serif" where installed, otherwise a sans-serif; 11 pixels high.
QFont WindowFont();

// "Courier New" where installed, otherwise its metric twin Liberation Mono or another monospaced
// font, pixelSize pixels high. Both show the Windows-1252 byte 0xAC as the NOT sign.
QFont CourierFont(int pixelSize);
